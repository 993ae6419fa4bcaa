#pragma once
// The class factory of the editor component, and the lookup behind DllGetClassObject.
#include "platform/classfactory.h"

#include <atomic>

class CompIHXInitialiseFactory : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Refuses an outer object: the component is never aggregated.
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

protected:
    virtual ~CompIHXInitialiseFactory() = default;

private:
    std::atomic<ULONG> m_count {1};
};

// The property page's factory: the same but for the object it creates.
class CompIPropertyPageFactory : public CompIHXInitialiseFactory {
public:
    // Refuses an outer object: the page is never aggregated.
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;

private:
    ~CompIPropertyPageFactory() override = default;
};

// DllGetClassObject's answer: a new factory of the editor component or of its property page.
HRESULT EditorClassObject(REFCLSID clsid, REFIID iid, void** object);
