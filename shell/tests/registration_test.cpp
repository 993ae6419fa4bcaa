// Self-registration into the registry stand-in, and the class factory of the component.
#include "shell/registration.h"

#include "platform/clsid.h"
#include "platform/comalloc.h"
#include "platform/persist.h"
#include "platform/registry.h"
#include "platform/winerror.h"
#include "shell/classfactories.h"
#include "shell/editorclsid.h"
#include "shell/servercounts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The property page's class id differs from the component's in one digit, ED2 against ED1. The
// plugin entry reuses the component's id, but the tests look for it under HKEY_LOCAL_MACHINE and
// for the two class keys under HKEY_CLASSES_ROOT.
const QString ComponentKey = QStringLiteral("CLSID\\{6A177ED1-323E-4E75-A7B8-0C44C24B1609}");
const QString PageKey = QStringLiteral("CLSID\\{6A177ED2-323E-4E75-A7B8-0C44C24B1609}");
const QString PluginKey = QStringLiteral("Software\\Vaximo\\ZQ7\\Plugins\\{6A177ED1-323E-4E75-A7B8-0C44C24B1609}");

// Borrows the string's own UTF-16 buffer without copying it, so the pointer is good only while
// that QString lives unchanged. A temporary built in an argument list lives until the call it is
// passed to has returned.
const char16_t* wide(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

class RegistrationTest : public testing::Test {
protected:
    // The registry file's path goes into the environment before the test body runs. It lies in
    // this test's own temporary folder, which is removed along with the fixture.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("TERLA_REGISTRY", folder.filePath(QStringLiteral("registry.json")).toUtf8());
    }

    // Any failure to open the key counts as absence, not just a missing key.
    static bool exists(HKEY root, const QString& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, wide(path), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // A null name reads the key's default value. A key that won't open or a query that fails gives
    // an empty array, and if the key won't open, type keeps what the caller put there.
    static QByteArray value(HKEY root, const QString& path, const char16_t* name, DWORD* type)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, wide(path), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return {};
        BYTE data[1024];
        DWORD size = sizeof(data);
        // size goes in as the room in data and comes back as the number of bytes stored, which is
        // what the returned array is cut to.
        const LSTATUS status = RegQueryValueExW(key, name, nullptr, type, data, &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? QByteArray(reinterpret_cast<const char*>(data), int(size)) : QByteArray();
    }

    static QString text(HKEY root, const QString& path, const char16_t* name)
    {
        DWORD type = 0;
        const QByteArray bytes = value(root, path, name, &type);
        // type starts at 0, which is not REG_SZ, so a missing key fails here and not only in the
        // caller's comparison.
        EXPECT_EQ(type, REG_SZ);
        // Stored with the terminating zero.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2 - 1);
    }

    QTemporaryDir folder;
};

TEST_F(RegistrationTest, WritesTheClassAndPluginEntries)
{
    ASSERT_EQ(RegisterEditorServer(QStringLiteral("/opt/editor/librack_xdk21_genericeditor.so")), S_OK);
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, ComponentKey, nullptr), QStringLiteral("TERLA-RACK (Multi) Editor"));
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, ComponentKey + QStringLiteral("\\InprocServer32"), nullptr),
              QStringLiteral("/opt/editor/librack_xdk21_genericeditor.so"));
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, ComponentKey + QStringLiteral("\\InprocServer32"), u"ThreadingModel"),
              QStringLiteral("Both"));
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, PageKey, nullptr), QStringLiteral("Property Page for TERLA-RACK (Multi)"));
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, PageKey + QStringLiteral("\\InprocServer32"), u"ThreadingModel"),
              QStringLiteral("Apartment"));
    DWORD type = 0;
    const QByteArray keyType = value(HKEY_LOCAL_MACHINE, PluginKey, u"ZQ7_KEY_TYPE", &type);
    EXPECT_EQ(type, REG_DWORD);
    // Stops the test unless there are four bytes, because the next check reads a whole DWORD
    // through the pointer.
    ASSERT_EQ(keyType.size(), 4);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(keyType.constData()), 0x2A42u);
    EXPECT_EQ(text(HKEY_LOCAL_MACHINE, PluginKey, u"ZQ7_KEY_PLUGIN_NAME"), QStringLiteral("TERLA-RACK (Multi)"));
}

TEST_F(RegistrationTest, UnregisteringRemovesWhatOthersAddedBelow)
{
    ASSERT_EQ(RegisterEditorServer(QStringLiteral("/x.so")), S_OK);
    HKEY extra = nullptr;
    // One call creates both Other and Deeper. With a subkey two levels down, removal has to work
    // through the whole tree and cannot stop at the keys that registration wrote.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, wide(ComponentKey + QStringLiteral("\\Other\\Deeper")), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &extra, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(extra);
    EXPECT_EQ(UnregisterEditorServer(), S_OK);
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, ComponentKey));
    EXPECT_FALSE(exists(HKEY_CLASSES_ROOT, PageKey));
    EXPECT_FALSE(exists(HKEY_LOCAL_MACHINE, PluginKey));
}

TEST_F(RegistrationTest, UnregisteringWhatWasNeverRegisteredFails)
{
    EXPECT_EQ(UnregisterEditorServer(), SELFREG_E_CLASS);
}

TEST(ClassFactoryTest, ServesTheComponentOnly)
{
    // The variable's own address serves as a mark that is not null, so the checks can tell an
    // untouched out pointer from a cleared one. An unknown class leaves it alone, while a known
    // class asked for a wrong interface sets it to null.
    void* object = &object;
    EXPECT_EQ(EditorClassObject(GUID_NULL, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, &object);
    EXPECT_EQ(EditorClassObject(CLSID_EditorComponent, IID_IPersistStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(EditorClassObject(CLSID_EditorComponent, IID_IClassFactory, &object), S_OK);
    auto* factory = static_cast<IClassFactory*>(object);
    // The factory comes back holding one reference for the caller, so the count goes 1, 2, 1 here
    // and reaches 0 at the last release.
    EXPECT_EQ(factory->AddRef(), 2u);
    EXPECT_EQ(factory->Release(), 1u);
    // Any outer object that is not null asks for aggregation, so the factory can stand in for one.
    // The refusal also clears the out pointer.
    IUnknown* outer = factory;
    void* created = &created;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &created), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(factory->Release(), 0u);
}

// The lock count never goes below zero: an unlock too many is ignored.
TEST(ClassFactoryTest, LockServerHoldsTheLibrary)
{
    void* object = nullptr;
    ASSERT_EQ(EditorClassObject(CLSID_EditorComponent, IID_IClassFactory, &object), S_OK);
    auto* factory = static_cast<IClassFactory*>(object);
    // True although the test holds a factory: a reference to the factory does not keep the library
    // loaded, only a lock does.
    EXPECT_TRUE(ServerCounts::canUnload());
    // Unlocks at zero on purpose. If the count went to -1, the lock that follows would bring it
    // only to 0 and the library would wrongly count as free to unload.
    factory->LockServer(FALSE);
    factory->LockServer(TRUE);
    EXPECT_FALSE(ServerCounts::canUnload());
    factory->LockServer(FALSE);
    EXPECT_TRUE(ServerCounts::canUnload());
    factory->Release();
}

} // namespace
