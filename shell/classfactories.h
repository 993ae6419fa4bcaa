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

private:
    virtual ~CompIHXInitialiseFactory() = default;
    std::atomic<ULONG> m_count {1};
};

// DllGetClassObject's answer. The property page's class is served once the page exists;
// until then it is not available.
HRESULT EditorClassObject(REFCLSID clsid, REFIID iid, void** object);
