/*
 * Registers a test server library under a class identifier and creates objects through
 * CoCreateInstance and CoGetClassObject. A call goes from the class key in the registry to the
 * library path in its sub-key, then to the library's factory and last to the object, and the tests
 * break that path at each stage to see which error comes back. The objects themselves report how
 * many objects and locks their library holds, which shows whether the creating code released what
 * it took. A class must be registered before it is asked for.
 */
#include "platform/classfactory.h"
#include "platform/clsid.h"
#include "platform/cocreate.h"
#include "platform/comalloc.h"
#include "platform/registry.h"
#include "platform/tests/testobject.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

const QString serverLibrary = QStringLiteral(TERLA_TEST_SERVER_PATH);

// Gives each test a registry file of its own in a temporary folder, so a class registered by one
// test is unknown to the next.
class CoCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("TERLA_REGISTRY", folder.filePath("registry.json").toUtf8());
    }

    // Builds the path of the class key, CLSID followed by the identifier in braces, and frees the
    // allocated text.
    static std::u16string ClassKey(REFCLSID clsid)
    {
        char16_t* text = nullptr;
        EXPECT_EQ(StringFromCLSID(clsid, &text), S_OK);
        const std::u16string key = u"CLSID\\" + std::u16string(text);
        CoTaskMemFree(text);
        return key;
    }
    // Registers the class; a null library leaves the sub-key without a default value.
    static void Register(REFCLSID clsid, const char16_t* subKey, const QString* library)
    {
        HKEY key = nullptr;
        // With a null sub-key the class key itself is created and the optional value goes there.
        const std::u16string path = ClassKey(clsid) + (subKey ? u"\\" + std::u16string(subKey) : u"");
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        if (library) {
            // The size is in bytes and counts the terminating zero that utf16() supplies: a path
            // of 3 characters is stored as 8 bytes.
            ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(library->utf16()),
                                     static_cast<DWORD>((library->size() + 1) * sizeof(char16_t))),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }
    // Creates an object that the caller must release. The result is null exactly when the call
    // failed, so callers assert on the status before they use it.
    static ITestObject* Create(REFCLSID clsid, HRESULT* result, DWORD context = CLSCTX_INPROC)
    {
        // A marker that is not null, to prove that a failed call clears the output. It is never
        // dereferenced.
        void* object = reinterpret_cast<void*>(1);
        *result = CoCreateInstance(clsid, nullptr, context, IID_ITestObject, &object);
        EXPECT_EQ(object == nullptr, FAILED(*result));
        return static_cast<ITestObject*>(object);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(CoCreate, MakesObjectsOfARegisteredServer)
{
    Register(CLSID_TestObject, u"InprocServer32", &serverLibrary);
    HRESULT result = E_FAIL;
    ITestObject* object = Create(CLSID_TestObject, &result, CLSCTX_INPROC_SERVER);
    ASSERT_EQ(result, S_OK);
    EXPECT_EQ(object->Value(), 42);
    // The factory was released: only the object lives.
    EXPECT_EQ(object->LiveObjects(), 1);
    EXPECT_EQ(object->Release(), 0u);
}

TEST_F(CoCreate, PassesOnWhatTheFactoryAnswers)
{
    Register(CLSID_TestObject, u"InprocServer32", &serverLibrary);
    // Stands in as an outer object to ask for aggregation. It lives on the stack, so its reference
    // counts are constants and nothing deletes it.
    struct Outer final : IUnknown {
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
    } outer;
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, &outer, CLSCTX_INPROC, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    object = reinterpret_cast<void*>(1);
    // The object does not offer the factory's interface, so the factory's own refusal must come
    // through unchanged.
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC, IID_IUnknown, nullptr), E_POINTER);

    // Nothing of those attempts is left alive.
    HRESULT result = E_FAIL;
    // The server's count includes factories, so 1 means that the probe is alone and the refused
    // attempts left neither an object nor a factory behind.
    ITestObject* probe = Create(CLSID_TestObject, &result);
    ASSERT_EQ(result, S_OK);
    EXPECT_EQ(probe->LiveObjects(), 1);
    probe->Release();
}

TEST_F(CoCreate, ClassObjectIsTheServersFactory)
{
    Register(CLSID_TestObject, u"InprocServer32", &serverLibrary);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    ITestObject* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestObject, reinterpret_cast<void**>(&object)), S_OK);
    // The lock was taken through the factory but is read through the object, as both use the
    // counters of one library.
    EXPECT_EQ(object->Locks(), 1);
    // The factory and the object make 2. Releasing the factory below leaves 1, and the object
    // works on without it.
    EXPECT_EQ(object->LiveObjects(), 2);
    factory->LockServer(FALSE);
    EXPECT_EQ(object->Locks(), 0);
    EXPECT_EQ(factory->Release(), 0u);
    EXPECT_EQ(object->LiveObjects(), 1);
    object->Release();
    void* none = reinterpret_cast<void*>(1);
    int info = 0;
    // The third argument must be null. Any other value is refused and the output is cleared.
    EXPECT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC, &info, IID_IClassFactory, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(CoCreate, ReportsWhatIsMissingAsWindowsDoes)
{
    const QString notThere = folder.filePath("missing.so");
    const QString notALibrary = folder.filePath("text.so");
    {
        // The block closes the file, so its text is on disk before the library loader sees it.
        QFile text(notALibrary);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a shared library\n");
    }
    // A library without DllGetClassObject: the platform library itself.
    const QString noExport = QStringLiteral(TERLA_PLATFORM_LIBRARY_PATH);
    const QString empty;

    // The rows go further along the path one by one: no usable entry in the registry, a path that
    // cannot be loaded, a library without the export, and a factory export that does not serve the
    // class. The last two rows have a good library but ask for a context that its sub-key does not
    // cover.
    const struct {
        const char* what;
        const char16_t* subKey; // null: no sub-key at all
        const QString* library; // null: sub-key without default value
        DWORD context;
        HRESULT result;
    } cases[] = {
        {"class key without server", nullptr, nullptr, CLSCTX_INPROC, REGDB_E_CLASSNOTREG},
        {"server key without value", u"InprocServer32", nullptr, CLSCTX_INPROC, REGDB_E_CLASSNOTREG},
        {"server key with empty value", u"InprocServer32", &empty, CLSCTX_INPROC, REGDB_E_CLASSNOTREG},
        {"file missing", u"InprocServer32", &notThere, CLSCTX_INPROC, CO_E_DLLNOTFOUND},
        {"file no library", u"InprocServer32", &notALibrary, CLSCTX_INPROC, CO_E_DLLNOTFOUND},
        {"no factory export", u"InprocServer32", &noExport, CLSCTX_INPROC, CO_E_ERRORINDLL},
        {"server not served", u"InprocServer32", &serverLibrary, CLSCTX_INPROC, CLASS_E_CLASSNOTAVAILABLE},
        {"server asked other context", u"InprocServer32", &serverLibrary, 4, REGDB_E_CLASSNOTREG},
        {"handler asked as server", u"InprocHandler32", &serverLibrary, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous row registered, or its sub-key would still answer for this
        // one. Before the first row there is no file, so a failed removal is accepted if nothing
        // is there.
        ASSERT_TRUE(QFile::remove(folder.filePath("registry.json")) || !QFile::exists(folder.filePath("registry.json")));
        Register(CLSID_TestUnserved, c.subKey, c.library);
        HRESULT result = S_OK;
        Create(CLSID_TestUnserved, &result, c.context);
        EXPECT_EQ(result, c.result);
    }
    // This class was not registered here at all. That the library was loaded for another class
    // makes no difference.
    HRESULT result = S_OK;
    Create(CLSID_TestObject, &result);
    EXPECT_EQ(result, REGDB_E_CLASSNOTREG);
}

TEST_F(CoCreate, HandlerServesWhenAskedForAndTheServerIsPreferred)
{
    Register(CLSID_TestObject, u"InprocHandler32", &serverLibrary);
    HRESULT result = E_FAIL;
    ITestObject* object = Create(CLSID_TestObject, &result, CLSCTX_INPROC_HANDLER);
    ASSERT_EQ(result, S_OK);
    object->Release();
    const QString broken = folder.filePath("missing.so");
    Register(CLSID_TestObject, u"InprocServer32", &broken);
    // Both sub-keys exist now and either would do for this context. The broken server is tried and
    // its error returned, with no fallback to the working handler.
    Create(CLSID_TestObject, &result, CLSCTX_INPROC);
    EXPECT_EQ(result, CO_E_DLLNOTFOUND);
}

TEST_F(CoCreate, LoadsOneLibraryOncePerCanonicalPath)
{
    // The link resolves to the server's own file, while the copy has the same content under
    // another path. The first must share the loaded library and the second must not.
    const QString link = folder.filePath("link-to-server.so");
    ASSERT_TRUE(QFile::link(serverLibrary, link));
    const QString copy = folder.filePath("copy-of-server.so");
    ASSERT_TRUE(QFile::copy(serverLibrary, copy));

    Register(CLSID_TestObject, u"InprocServer32", &serverLibrary);
    Register(CLSID_TestObjectAlias, u"InprocServer32", &link);
    HRESULT result = E_FAIL;
    ITestObject* direct = Create(CLSID_TestObject, &result);
    ASSERT_EQ(result, S_OK);
    ITestObject* throughLink = Create(CLSID_TestObjectAlias, &result);
    ASSERT_EQ(result, S_OK);
    EXPECT_EQ(direct->LibraryMarker(), throughLink->LibraryMarker());
    // Both objects are counted by the same library, although they were created through two paths.
    EXPECT_EQ(direct->LiveObjects(), 2);

    // The path is read from the registry again for this creation, so the alias now leads to the
    // copy while the object made through the link lives on.
    Register(CLSID_TestObjectAlias, u"InprocServer32", &copy);
    ITestObject* fromCopy = Create(CLSID_TestObjectAlias, &result);
    ASSERT_EQ(result, S_OK);
    EXPECT_NE(fromCopy->LibraryMarker(), direct->LibraryMarker());
    // The copy has counters of its own and does not see the two objects of the first library.
    EXPECT_EQ(fromCopy->LiveObjects(), 1);
    for (ITestObject* object : {direct, throughLink, fromCopy})
        object->Release();
}
