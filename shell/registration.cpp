/*
 * Writes and deletes the registry entries of two COM classes and one plug-in key. Registration
 * turns each class id into text, creates its key under CLSID with an InprocServer32 sub-key, and
 * creates the plug-in key under HKEY_LOCAL_MACHINE last. Unregistration takes the plug-in key
 * first and then the two class keys. Both stop at the first step that fails and leave the earlier
 * steps as they are.
 */
#include "shell/registration.h"

#include "platform/clsid.h"
#include "platform/comalloc.h"
#include "platform/registry.h"
#include "platform/winerror.h"
#include "shell/editorclsid.h"

#include <QString>

namespace {

const char* const EditorTitle = "TERLA-RACK (Multi)";
const char* const PluginsKey = "Software\\Vaximo\\ZQ7\\Plugins";
constexpr DWORD PluginKeyType = 0x2A42;
// Longest sub-key name the deletion enumerates.
constexpr DWORD MaxKeyNameLength = 255;

// An empty result means the conversion failed. Callers test for it before they build a path,
// because "CLSID\" with nothing after it would name the key that holds all classes.
QString clsidText(REFCLSID clsid)
{
    char16_t* text = nullptr;
    if (FAILED(StringFromCLSID(clsid, &text)) || !text)
        return QString();
    // fromUtf16 copies the characters, so the COM buffer can be freed right after it.
    const QString result = QString::fromUtf16(text);
    CoTaskMemFree(text);
    return result;
}

void setString(HKEY key, const char16_t* name, const QString& value)
{
    // The size is in bytes and includes the terminating null: "Both" has 4 characters, so (4 + 1)
    // * 2 = 10 bytes.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.utf16()),
                   DWORD((value.size() + 1) * sizeof(char16_t)));
}

bool createKey(HKEY root, const QString& path, HKEY* key)
{
    return RegCreateKeyExW(root, reinterpret_cast<const char16_t*>(path.utf16()), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, key, nullptr)
        == ERROR_SUCCESS;
}

bool registerClass(REFCLSID clsid, const QString& description, const QString& libraryPath, const char* threading)
{
    const QString text = clsidText(clsid);
    HKEY classKey = nullptr;
    if (text.isEmpty() || !createKey(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + text, &classKey))
        return false;
    // A null name writes the key's default value.
    setString(classKey, nullptr, description);
    HKEY serverKey = nullptr;
    const bool created = createKey(classKey, QStringLiteral("InprocServer32"), &serverKey);
    if (created) {
        setString(serverKey, nullptr, libraryPath);
        setString(serverKey, u"ThreadingModel", QString::fromLatin1(threading));
        RegCloseKey(serverKey);
    }
    RegCloseKey(classKey);
    return created;
}

bool registerPlugin()
{
    const QString text = clsidText(CLSID_EditorComponent);
    HKEY key = nullptr;
    if (text.isEmpty() || !createKey(HKEY_LOCAL_MACHINE, QString::fromLatin1(PluginsKey) + '\\' + text, &key))
        return false;
    const DWORD type = PluginKeyType;
    RegSetValueExW(key, u"ZQ7_KEY_TYPE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&type), sizeof(type));
    setString(key, u"ZQ7_KEY_PLUGIN_NAME", QString::fromLatin1(EditorTitle));
    RegCloseKey(key);
    return true;
}

// Depth first; a key that does not open is the answer, so a missing key fails.
LSTATUS deleteKeyTree(HKEY parent, const QString& path)
{
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(parent, reinterpret_cast<const char16_t*>(path.utf16()), 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS)
        return status;
    // The index stays 0: each round deletes the first sub-key, the rest move up, and a rising
    // index would skip some.
    for (;;) {
        char16_t name[MaxKeyNameLength + 1];
        // The call takes the buffer's capacity in length and returns the name's length there, so
        // it is set again for each round.
        DWORD length = MaxKeyNameLength + 1;
        status = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS || status == ERROR_BADKEY) {
            // RegDeleteKeyW refuses a key that still has sub-keys, so it runs once the enumeration
            // finds none left.
            status = RegDeleteKeyW(parent, reinterpret_cast<const char16_t*>(path.utf16()));
            break;
        }
        if (status == ERROR_SUCCESS)
            status = deleteKeyTree(key, QString::fromUtf16(name, length));
        if (status != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(key);
    return status;
}

} // namespace

HRESULT RegisterEditorServer(const QString& libraryPath)
{
    const QString title = QString::fromLatin1(EditorTitle);
    // "Both" lets the editor be created in a single-threaded or a multithreaded apartment; the
    // page's "Apartment" below keeps it to single-threaded ones.
    if (!registerClass(CLSID_EditorComponent, title + QStringLiteral(" Editor"), libraryPath, "Both"))
        return SELFREG_E_CLASS;
    if (!registerClass(CLSID_EditorPropertyPage, QStringLiteral("Property Page for ") + title, libraryPath,
                       "Apartment"))
        return SELFREG_E_CLASS;
    return registerPlugin() ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterEditorServer()
{
    const QString component = clsidText(CLSID_EditorComponent);
    if (component.isEmpty())
        return SELFREG_E_CLASS;
    if (deleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(PluginsKey) + '\\' + component) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    if (deleteKeyTree(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + component) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    const QString page = clsidText(CLSID_EditorPropertyPage);
    if (page.isEmpty() || deleteKeyTree(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + page) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    return S_OK;
}
