// A minimal in-process server: one class, served under two class identifiers.
#include "platform/classfactory.h"
#include "platform/sync.h"
#include "platform/tests/testobject.h"

#include <new>

namespace {

// Shared by both classes below: constructors raise it and destructors lower it. Changes go through
// the interlocked calls because objects may be made and released on different threads.
int32_t volatile liveObjects = 0;
int32_t volatile locks = 0;
// Only its address matters; the value is never read.
const char marker = 0;

// Starts with one reference, which belongs to whoever created it, and deletes itself when the last
// one is released.
class TestObject final : public ITestObject {
public:
    TestObject() { InterlockedIncrement(&liveObjects); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ITestObject) {
            *object = static_cast<ITestObject*>(this);
            // The returned pointer carries its own reference, which the caller must release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
    ULONG Release() override
    {
        // The count is kept in a local variable because the member no longer exists after the
        // delete.
        const int32_t left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    int32_t Value() override { return 42; }
    const void* LibraryMarker() override { return &marker; }
    // Adding 0 reads the counter atomically.
    int32_t LiveObjects() override { return InterlockedExchangeAdd(&liveObjects, 0); }
    int32_t Locks() override { return InterlockedExchangeAdd(&locks, 0); }

private:
    // Private, so code outside the class cannot delete an object or put one on the stack; Release
    // is the way to end it.
    ~TestObject() { InterlockedDecrement(&liveObjects); }
    int32_t volatile references = 1;
};

// A factory counts among the live objects as well: one object plus a factory still held gives 2.
class TestFactory final : public IClassFactory {
public:
    TestFactory() { InterlockedIncrement(&liveObjects); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
    ULONG Release() override
    {
        const int32_t left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The nothrow form turns a failed allocation into a result code instead of an exception
        // that would leave through the COM interface.
        auto* created = new (std::nothrow) TestObject;
        if (!created)
            return E_OUTOFMEMORY;
        // The new object holds one reference. If the interface is known, the query makes it two
        // and the release below leaves one for the caller; if not, that release drops the count to
        // zero and deletes the object.
        const HRESULT result = created->QueryInterface(iid, object);
        created->Release();
        return result;
    }
    HRESULT LockServer(BOOL lock) override
    {
        if (lock)
            InterlockedIncrement(&locks);
        else
            InterlockedDecrement(&locks);
        return S_OK;
    }

private:
    ~TestFactory() { InterlockedDecrement(&liveObjects); }
    int32_t volatile references = 1;
};

} // namespace

// C linkage and default visibility keep the plain name exported, so a loader can look it up at run
// time. Each successful call makes a new factory.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (clsid != CLSID_TestObject && clsid != CLSID_TestObjectAlias)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) TestFactory;
    if (!factory)
        return E_OUTOFMEMORY;
    // The same handover as in CreateInstance: only the caller's reference survives, and an unknown
    // interface leaves no factory behind.
    const HRESULT result = factory->QueryInterface(iid, object);
    factory->Release();
    return result;
}
