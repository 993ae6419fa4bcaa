#pragma once
// The add-on object that the view add-ons share: reference count, interface query, the
// client services that AttachHost hands over, and the answers every view gives alike.
#include "addons/framework/plugininterface.h"

#include <atomic>

class ViewAddOn : public IGenericEditorPluginInterface {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // The views keep only the client services.
    HRESULT AttachHost(IMemAPI* api, IClientServices* services) override;
    HRESULT Reserved() override { return S_OK; }
    HRESULT Notify(int) override { return S_OK; }
    HRESULT ReleaseFeatureDescriptor(FeatureDescriptor* descriptor) override;

    IClientServices* clientServices() const { return services_; }
    ULONG referenceCount() const { return count_; }

private:
    std::atomic<ULONG> count_ {1};
    IClientServices* services_ = nullptr;
};
