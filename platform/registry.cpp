/*
 * Carries out registry calls by loading the whole tree from its file and saving it again when
 * something changed. WithKey is the common path for reading and changing keys: it takes the
 * process-wide lock, turns the handle into a root and path, locks the file against other processes
 * if the call may change it, loads the tree, finds the key and runs the caller's lambda on it.
 * Sub-key paths are split and checked before that, with no lock held. Handles live in one shared
 * table and closing one touches only the table.
 */
#include "platform/registry.h"

#include "platform/registrytree.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cstring>
#include <map>
#include <mutex>

namespace {

// How long a change waits for another process that is changing the file.
constexpr int fileLockTimeoutMs = 10000;

// What a handle stands for: names, not a node, because each call loads a fresh tree. A key deleted
// through one handle gives ERROR_KEY_DELETED on the others, and they work again if a key is
// created at the same path.
struct OpenKey {
    RegistryRoot root;
    QStringList path;
};

// Open keys by handle number; predefined roots are not in the table.
struct HandleTable {
    std::mutex lock; // also serialises every load and save of the file within the process
    std::map<uintptr_t, OpenKey> keys;
    // Counts up by 4 without reusing closed numbers: 0x10000, 0x10004, 0x10008. A closed handle
    // thus stays invalid instead of naming a later key.
    uintptr_t nextHandle = 0x10000;
};

HandleTable& Handles()
{
    // Built on first use, which C++ makes thread-safe, so calls from static initialisers find it
    // ready.
    static HandleTable table;
    return table;
}

bool Predefined(HKEY key, RegistryRoot* root)
{
    // The index is cast to RegistryRoot, so this order has to match its enumerators:
    // HKEY_CURRENT_USER gives 1.
    const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    for (size_t i = 0; i < std::size(roots); ++i) {
        if (key == roots[i]) {
            *root = static_cast<RegistryRoot>(i);
            return true;
        }
    }
    return false;
}

// Caller holds the table lock.
LSTATUS Resolve(HKEY key, OpenKey* open)
{
    RegistryRoot root;
    if (Predefined(key, &root)) {
        *open = OpenKey{root, {}};
        return ERROR_SUCCESS;
    }
    auto it = Handles().keys.find(reinterpret_cast<uintptr_t>(key));
    if (it == Handles().keys.end())
        return ERROR_INVALID_HANDLE;
    *open = it->second;
    return ERROR_SUCCESS;
}

// Caller holds the table lock.
HKEY NewHandle(const OpenKey& open)
{
    HandleTable& table = Handles();
    const uintptr_t handle = table.nextHandle;
    table.nextHandle += 4;
    table.keys.emplace(handle, open);
    return reinterpret_cast<HKEY>(handle);
}

QString Text(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

LSTATUS SplitPath(const char16_t* subKey, QStringList* names)
{
    names->clear();
    QString path = Text(subKey);
    if (path.isEmpty())
        return ERROR_SUCCESS;
    if (path.startsWith(u'\\'))
        return ERROR_BAD_PATHNAME;
    // One trailing backslash is forgiven: "A\B\" gives A and B. With two, one is left after the
    // chop, the split yields an empty last name, and the path is refused.
    if (path.endsWith(u'\\'))
        path.chop(1);
    *names = path.split(u'\\');
    for (const QString& name : *names) {
        if (name.isEmpty())
            return ERROR_BAD_PATHNAME;
        if (name.size() > RegistryKeyNameLimit)
            return ERROR_INVALID_PARAMETER;
    }
    return ERROR_SUCCESS;
}

// Copies name with its zero into a buffer of *length characters; *length becomes its length.
LSTATUS CopyName(const QString& name, char16_t* buffer, DWORD* length)
{
    if (!buffer || !length)
        return ERROR_INVALID_PARAMETER;
    // The terminating zero needs room too, but the reported length leaves it out. For "abc" with
    // *length 3 the answer is ERROR_MORE_DATA and *length 3; the caller has to provide 4.
    if (*length <= static_cast<DWORD>(name.size())) {
        *length = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name.utf16(), name.size() * sizeof(char16_t));
    buffer[name.size()] = 0;
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LSTATUS CopyData(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (type)
        *type = value.type;
    if (!size)
        return ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(value.data.size());
    // The room is saved before *size is overwritten with the count needed. An 8-byte value with
    // room for 4 gives ERROR_MORE_DATA, *size 8 and an untouched buffer, though the type has
    // already been written.
    const DWORD room = *size;
    *size = needed;
    if (!data)
        return ERROR_SUCCESS;
    if (room < needed)
        return ERROR_MORE_DATA;
    std::memcpy(data, value.data.constData(), needed);
    return ERROR_SUCCESS;
}

// Runs op on the key of a handle, with the file loaded; a change is saved when op
// reports one and succeeds. op(tree, open, key, &changed) -> LSTATUS.
template <typename Operation>
LSTATUS WithKey(HKEY handle, bool mayChange, Operation op)
{
    // Held through op and the save, so load-change-save rounds of different threads cannot
    // overlap. The mutex is not recursive: op must not call a registry function or lock the table
    // itself.
    std::lock_guard<std::mutex> guard(Handles().lock);
    OpenKey open;
    if (LSTATUS status = Resolve(handle, &open))
        return status;
    const QString path = QString::fromStdString(RegistryFilePath());
    std::unique_ptr<QLockFile> fileLock;
    // The folder must exist before a lock file can be made in it. The file lock is taken before
    // loading and kept until return; otherwise a change saved by another process in between would
    // be overwritten from an older tree.
    if (mayChange) {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return ERROR_CANTWRITE;
        fileLock = std::make_unique<QLockFile>(path + ".lock");
        if (!fileLock->tryLock(fileLockTimeoutMs))
            return ERROR_CANTWRITE;
    }
    RegistryTree tree;
    if (LSTATUS status = LoadRegistry(path, &tree))
        return status;
    RegistryKey* key = tree.find(open.root, open.path);
    if (!key)
        return ERROR_KEY_DELETED;
    bool changed = false;
    const LSTATUS status = op(tree, open, *key, &changed);
    // When op fails after partial edits, the tree is dropped unsaved and the file keeps its old
    // content.
    if (status != ERROR_SUCCESS || !changed)
        return status;
    return SaveRegistry(path, tree);
}

} // namespace

std::string RegistryFilePath()
{
    // Read again on each call, so a changed variable moves later calls to another file, where open
    // handles are looked up by their paths. An empty value counts as unset.
    const QString chosen = qEnvironmentVariable("TERLA_REGISTRY");
    if (!chosen.isEmpty())
        return chosen.toStdString();
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/terla/registry.json")
        .toStdString();
}

LSTATUS RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD, char16_t*, DWORD, REGSAM, void*, HKEY* result,
                        DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    QStringList names;
    if (LSTATUS status = SplitPath(subKey, &names))
        return status;
    OpenKey made;
    bool createdAny = false;
    const LSTATUS status = WithKey(key, true, [&](RegistryTree&, const OpenKey& open, RegistryKey& base, bool* changed) {
        RegistryKey* current = &base;
        // Without names the loop does nothing and the handle's own key is opened. If A exists,
        // "A\B" creates only B, and one created level is enough to report REG_CREATED_NEW_KEY.
        for (const QString& name : names) {
            bool created = false;
            current = &current->ensureChild(name, &created);
            *changed = *changed || created;
        }
        // Copied out because the flag belongs to WithKey and is gone when the disposition is
        // written.
        createdAny = *changed;
        made = OpenKey{open.root, open.path + names};
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    // Only once the new keys are saved does the caller get a handle.
    std::lock_guard<std::mutex> guard(Handles().lock);
    *result = NewHandle(made);
    if (disposition)
        *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD, REGSAM, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    QStringList names;
    if (LSTATUS status = SplitPath(subKey, &names))
        return status;
    // Nothing is saved here, so no failure can follow a successful lambda. The handle can
    // therefore be made inside it, under the lock that NewHandle requires.
    return WithKey(key, false, [&](RegistryTree&, const OpenKey& open, RegistryKey& base, bool*) {
        RegistryKey* current = &base;
        for (const QString& name : names) {
            current = current->child(name);
            if (!current)
                return ERROR_FILE_NOT_FOUND;
        }
        *result = NewHandle(OpenKey{open.root, open.path + names});
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY key)
{
    RegistryRoot root;
    if (Predefined(key, &root))
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(Handles().lock);
    // The file is not consulted, so a handle whose key has been deleted can still be closed.
    // Closing it a second time gives ERROR_INVALID_HANDLE.
    return Handles().keys.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegSetValueExW(HKEY key, const char16_t* valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    const QString name = Text(valueName);
    return WithKey(key, true, [&](RegistryTree&, const OpenKey&, RegistryKey& target, bool* changed) {
        RegistryValue* value = target.value(name);
        if (!value) {
            // New values go to the end, which keeps the first-written order that RegEnumValueW
            // reports. An existing value keeps its place and its spelling.
            target.values.push_back(RegistryValue{name, 0, {}});
            value = &target.values.back();
        }
        value->type = type;
        // QByteArray copies the bytes, so the caller may reuse its buffer afterwards.
        value->data = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    const QString name = Text(valueName);
    return WithKey(key, false, [&](RegistryTree&, const OpenKey&, RegistryKey& target, bool*) {
        const RegistryValue* value = target.value(name);
        return value ? CopyData(*value, type, data, size) : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteValueW(HKEY key, const char16_t* valueName)
{
    const QString name = Text(valueName);
    // For a missing value the flag stays false and the status is an error, so the file is not
    // rewritten.
    return WithKey(key, true, [&](RegistryTree&, const OpenKey&, RegistryKey& target, bool* changed) {
        *changed = target.removeValue(name);
        return *changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteKeyW(HKEY key, const char16_t* subKey)
{
    QStringList names;
    if (LSTATUS status = SplitPath(subKey, &names))
        return status;
    return WithKey(key, true, [&](RegistryTree& tree, const OpenKey& open, RegistryKey&, bool* changed) {
        const QStringList path = open.path + names;
        // Both parts are empty only for a root. An empty subKey on an opened handle deletes that
        // handle's own key; the handle stays in the table and still has to be closed.
        if (path.isEmpty())
            return ERROR_ACCESS_DENIED;
        // Searched from the root because the parent can lie above the handle's key: a handle on A
        // with an empty subKey gives the path A, whose parent is the root.
        RegistryKey* parent = tree.find(open.root, path.mid(0, path.size() - 1));
        RegistryKey* target = parent ? parent->child(path.last()) : nullptr;
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        // Only sub-keys block the deletion; values go with the key.
        if (!target->children.empty())
            return ERROR_ACCESS_DENIED;
        *changed = parent->removeChild(path.last());
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD*, char16_t* keyClass,
                      DWORD* classLength, FILETIME* lastWrite)
{
    return WithKey(key, false, [&](RegistryTree&, const OpenKey&, RegistryKey& target, bool*) {
        // The index is a position in the tree as loaded for this call. After key 0 is deleted, the
        // former key 1 answers to 0, so a loop that deletes while counting up skips keys.
        if (index >= target.children.size())
            return ERROR_NO_MORE_ITEMS;
        if (LSTATUS status = CopyName(target.children[index].name, name, nameLength))
            return status;
        if (keyClass && classLength && *classLength > 0)
            keyClass[0] = 0;
        if (classLength)
            *classLength = 0;
        if (lastWrite)
            *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                      DWORD* size)
{
    return WithKey(key, false, [&](RegistryTree&, const OpenKey&, RegistryKey& target, bool*) {
        if (index >= target.values.size())
            return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = target.values[index];
        // If the name does not fit, type and data are left alone; if the data does not fit, the
        // name has already been copied. Before a retry the caller must set *nameLength to the
        // buffer size again, as it now holds the name's length.
        if (LSTATUS status = CopyName(value.name, name, nameLength))
            return status;
        return CopyData(value, type, data, size);
    });
}
