// The shared add-on object of the view add-ons.
#include "addons/framework/viewaddon.h"

#include "addons/framework/menuentries.h"

HRESULT ViewAddOn::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IGenericEditorPluginInterface) {
        *object = static_cast<IGenericEditorPluginInterface*>(this);
        // The caller receives a reference of its own and has to release it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ViewAddOn::AddRef()
{
    return ++count_;
}

ULONG ViewAddOn::Release()
{
    // The new count is kept in a local because count_ must not be read once DeleteAddOn() has
    // taken the object.
    const ULONG count = --count_;
    if (count == 0)
        DeleteAddOn(this);
    return count;
}

HRESULT ViewAddOn::AttachHost(IMemAPI*, IClientServices* services)
{
    // No reference is taken here, so the services must outlive their use by the views.
    services_ = services;
    return S_OK;
}

HRESULT ViewAddOn::ReleaseFeatureDescriptor(FeatureDescriptor* descriptor)
{
    return releaseFeatureDescriptor(descriptor);
}
