/*
 * Checks that CreateIUnknown finds a class through the registry, loads its library and returns the
 * requested interface, or null when a stage fails. The fixture directs the registry to a file in a
 * temporary folder, and Register must add a class there before it can be created.
 */
#include "utilities/createiunknown.h"

#include "platform/clsid.h"
#include "platform/comalloc.h"
#include "platform/registry.h"
#include "platform/tests/testobject.h"

#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

namespace {

class CreateObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Must precede the registry calls of a test, so that they use the temporary file.
        qputenv("TERLA_REGISTRY", m_folder.filePath("registry.json").toUtf8());
    }

    static void Register(REFCLSID clsid, const char16_t* serverKey, const QString& library)
    {
        char16_t* text = nullptr;
        ASSERT_EQ(StringFromCLSID(clsid, &text), S_OK);
        const std::u16string path = u"CLSID\\" + std::u16string(text) + u"\\" + serverKey;
        // StringFromCLSID allocated the text as task memory; path holds its own copy by now.
        CoTaskMemFree(text);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and counts the terminating zero: a path of 10 characters gives 22.
        ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(library.utf16()),
                                 static_cast<DWORD>((library.size() + 1) * sizeof(char16_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    QTemporaryDir m_folder;
};

TEST_F(CreateObject, MakesAnObjectOfARegisteredServerOrHandler)
{
    for (const char16_t* serverKey : {u"InprocServer32", u"InprocHandler32"}) {
        SCOPED_TRACE(QString::fromUtf16(serverKey).toStdString());
        QTemporaryDir folder;
        // A new registry for each round, so the handler round cannot succeed through the server
        // entry left by the first.
        qputenv("TERLA_REGISTRY", folder.filePath("registry.json").toUtf8());
        Register(CLSID_TestObject, serverKey, QStringLiteral(TERLA_TEST_SERVER_PATH));
        IUnknown* unknown = CreateIUnknown(IID_ITestObject, CLSID_TestObject);
        ASSERT_NE(unknown, nullptr);
        // The pointer was requested as IID_ITestObject, which is what makes this downcast valid.
        auto* object = static_cast<ITestObject*>(unknown);
        EXPECT_EQ(object->Value(), 42);
        // A count of 0 shows that the caller held the sole reference.
        EXPECT_EQ(object->Release(), 0u);
    }
}

TEST_F(CreateObject, NullWhenTheObjectCannotBeMade)
{
    Register(CLSID_TestObject, u"InprocServer32", QStringLiteral(TERLA_TEST_SERVER_PATH));
    // Registered although the library does not serve it, so that the failure comes from the
    // library and not from a missing entry.
    Register(CLSID_TestUnserved, u"InprocServer32", QStringLiteral(TERLA_TEST_SERVER_PATH));
    const struct {
        const char* name;
        // Interface and class identifiers share one type, so swapped arguments compile and have to
        // be caught at run time.
        IID iid;
        CLSID clsid;
    } cases[] = {
        {"class and interface swapped", CLSID_TestObject, IID_ITestObject},
        {"class not registered", IID_ITestObject, CLSID_TestObjectAlias},
        {"class not served by its library", IID_ITestObject, CLSID_TestUnserved},
        {"interface not offered", CLSID_TestObjectAlias, CLSID_TestObject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateIUnknown(c.iid, c.clsid), nullptr);
    }
}

} // namespace
