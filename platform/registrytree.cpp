/*
 * Keeps the registry as a tree of keys and values and converts it to and from one JSON document
 * holding an object per root. Child lookups are binary searches, so children must stay in
 * case-folded order; ensureChild keeps that order on insertion, and loading goes through it too,
 * so the order in the file does not matter. KeyToJson and KeyFromJson recurse over the children
 * and leave each value to ValueToJson and ValueFromJson. LoadRegistry and SaveRegistry add the
 * file handling around them.
 */
#include "platform/registrytree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

// The position in this list is also the index into RegistryTree::roots when loading and saving, so
// a reordering would put one root's keys under another.
const char* const rootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
static_assert(std::size(rootNames) == static_cast<size_t>(RegistryRoot::Count), "one name per root");

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The order of children. Every binary search and insertion must use this same comparison, or
// existing keys would no longer be found.
bool FoldedLess(const RegistryKey& key, const QString& name) { return key.name.toCaseFolded() < name.toCaseFolded(); }

// Strings are kept readable in the file when their bytes are UTF-16 ending in one zero.
bool IsTerminatedText(const QByteArray& data)
{
    // Empty data, an odd byte count or a missing final zero fails here, and the value is then
    // written as hex.
    return data.size() >= 2 && data.size() % 2 == 0 && data.endsWith(QByteArray(2, '\0'));
}

QJsonObject ValueToJson(const RegistryValue& value)
{
    QJsonObject json{{"name", value.name}, {"type", static_cast<qint64>(value.type)}};
    if ((value.type == 1 || value.type == 2) && IsTerminatedText(value.data)) {
        // The closing zero is left out: the 6 bytes 41 00 42 00 00 00 give 6 / 2 - 1 = 2
        // characters, "AB". ValueFromJson puts it back.
        json["text"] = QString(reinterpret_cast<const QChar*>(value.data.constData()), value.data.size() / 2 - 1);
    } else if (value.type == 4 && value.data.size() == 4) {
        uint32_t number;
        // Copied rather than cast, since the byte array promises no alignment for a 32-bit number.
        std::memcpy(&number, value.data.constData(), 4);
        // Widened so that 0xFFFFFFFF is written as 4294967295 and not as -1.
        json["number"] = static_cast<qint64>(number);
    } else {
        json["hex"] = QString::fromLatin1(value.data.toHex());
    }
    return json;
}

bool ValueFromJson(const QJsonValue& json, RegistryValue* value)
{
    const QJsonObject object = json.toObject();
    // An entry that is no object turns into an empty one above and so fails here too.
    if (!object["name"].isString() || !object["type"].isDouble())
        return false;
    value->name = object["name"].toString();
    value->type = static_cast<DWORD>(object["type"].toInteger());
    if (object["text"].isString()) {
        const QString text = object["text"].toString();
        // Counts the zero that utf16() guarantees after the text: "AB" gives (2 + 1) * 2 = 6
        // bytes. The array takes a copy, so it outlives the local text.
        value->data = QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    } else if (object["number"].isDouble()) {
        const uint32_t number = static_cast<uint32_t>(object["number"].toInteger());
        value->data = QByteArray(reinterpret_cast<const char*>(&number), 4);
    } else if (object["hex"].isString()) {
        value->data = QByteArray::fromHex(object["hex"].toString().toLatin1());
    } else {
        return false;
    }
    return true;
}

// A key's own name is not in its object; the parent holds it as the member name.
QJsonObject KeyToJson(const RegistryKey& key)
{
    QJsonObject children;
    for (const RegistryKey& child : key.children)
        children[child.name] = KeyToJson(child);
    QJsonArray values;
    for (const RegistryValue& value : key.values)
        values.append(ValueToJson(value));
    return QJsonObject{{"keys", children}, {"values", values}};
}

bool KeyFromJson(const QJsonObject& json, RegistryKey* key)
{
    // A missing "keys" or "values" member reads as empty and is no error.
    const QJsonObject children = json["keys"].toObject();
    for (auto it = children.begin(); it != children.end(); ++it) {
        bool created = false;
        // The reference stays good through the recursion, which adds only below the child; the
        // next insertion among these siblings may move it.
        RegistryKey& child = key->ensureChild(it.key(), &created);
        // Names differing only in case, such as "Foo" and "foo", are one key here, so the second
        // is not created and the file is refused.
        if (!created || !it.value().isObject() || !KeyFromJson(it.value().toObject(), &child))
            return false;
    }
    for (const QJsonValue& json : json["values"].toArray()) {
        RegistryValue value;
        if (!ValueFromJson(json, &value) || key->value(value.name))
            return false;
        key->values.push_back(value);
    }
    return true;
}

} // namespace

RegistryKey* RegistryKey::child(const QString& childName)
{
    // The search gives the first child not ordered before the name, which may be a neighbour, so
    // the name itself is compared as well.
    auto it = std::lower_bound(children.begin(), children.end(), childName, FoldedLess);
    return it != children.end() && SameName(it->name, childName) ? &*it : nullptr;
}

RegistryKey& RegistryKey::ensureChild(const QString& childName, bool* created)
{
    auto it = std::lower_bound(children.begin(), children.end(), childName, FoldedLess);
    *created = it == children.end() || !SameName(it->name, childName);
    if (*created) {
        RegistryKey fresh;
        fresh.name = childName;
        // Inserting at the search position keeps the order: "beta" goes between "Alpha" and
        // "Gamma". Pointers to the siblings held from before may become invalid.
        it = children.insert(it, std::move(fresh));
    }
    return *it;
}

bool RegistryKey::removeChild(const QString& childName)
{
    auto it = std::lower_bound(children.begin(), children.end(), childName, FoldedLess);
    if (it == children.end() || !SameName(it->name, childName))
        return false;
    // Children are held by value, so the whole subtree goes with the key.
    children.erase(it);
    return true;
}

RegistryValue* RegistryKey::value(const QString& valueName)
{
    // A linear search, because values are kept in the order written and not by name.
    auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) { return SameName(v.name, valueName); });
    return it == values.end() ? nullptr : &*it;
}

bool RegistryKey::removeValue(const QString& valueName)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) { return SameName(v.name, valueName); });
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

RegistryKey* RegistryTree::find(RegistryRoot which, const QStringList& path)
{
    // An empty path answers the root itself.
    RegistryKey* key = &root(which);
    for (const QString& name : path) {
        key = key->child(name);
        if (!key)
            return nullptr;
    }
    return key;
}

LSTATUS LoadRegistry(const QString& path, RegistryTree* tree)
{
    *tree = RegistryTree{};
    QFile file(path);
    if (!file.exists())
        return ERROR_SUCCESS;
    if (!file.open(QIODevice::ReadOnly))
        return ERROR_BADDB;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ERROR_BADDB;
    const QJsonObject roots = document.object();
    for (size_t i = 0; i < std::size(rootNames); ++i) {
        const QJsonValue json = roots[rootNames[i]];
        // A root absent from the file stays empty.
        if (json.isUndefined())
            continue;
        // A failure part way would leave some keys filled in, so the whole tree is emptied before
        // the error is returned.
        if (!json.isObject() || !KeyFromJson(json.toObject(), &tree->roots[i])) {
            *tree = RegistryTree{};
            return ERROR_BADDB;
        }
    }
    return ERROR_SUCCESS;
}

LSTATUS SaveRegistry(const QString& path, const RegistryTree& tree)
{
    QJsonObject roots;
    for (size_t i = 0; i < std::size(rootNames); ++i)
        roots[rootNames[i]] = KeyToJson(tree.roots[i]);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return ERROR_CANTWRITE;
    // The bytes go to a temporary file that takes the target's place only in commit.
    QSaveFile file(path);
    // Unbuffered, so a short write shows in the count (buffered, commit would miss it).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ERROR_CANTWRITE;
    const QByteArray bytes = QJsonDocument(roots).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return ERROR_CANTWRITE;
    }
    return file.commit() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}
