#pragma once
// The host's property set: the properties a plug-in reads and writes by id.
#include "terla_host_export.h"

#include "host/hostinterfaces.h"
#include "host/hostsubobject.h"

#include <mutex>

// The surface setup as the host keeps it; handed out as a HostSurfaceSetupProperty.
struct HostSurfaceSetup {
    int32_t mode = 0;
    int32_t inputPort = 0;
    int32_t outputPort = 0;
};

class TERLA_HOST_EXPORT HostPropertySet final : public HostSubObject<IHXPropertySet> {
public:
    explicit HostPropertySet(IUnknown& owner) : HostSubObject(owner) {}
    ~HostPropertySet() = default;

    HRESULT QuerySupport(REFGUID id, ULONG* size) override;
    HRESULT GetPropertyId(ULONG index, GUID* id) override;
    HRESULT GetProperty(REFGUID id, ULONG index, ULONG flags, ULONG* returned, ULONG size, void* buffer) override;
    HRESULT SetProperty(REFGUID id, ULONG index, ULONG flags, ULONG size, const void* buffer) override;

    // The host's own view of the values.
    HostInputModeProperty inputMode() const;
    HostSurfaceFlagProperty surfaceFlag() const;
    void setSurfaceFlag(HostSurfaceFlagProperty flag);
    HostSurfaceSetup surfaceSetup() const;
    void setSurfaceSetup(const HostSurfaceSetup& setup);

private:
    HRESULT getSurfaceSetup(void* buffer) const;
    void takeSurfaceSetup(const void* buffer);

    mutable std::mutex m_mutex;
    HostInputModeProperty m_inputMode{};
    HostSurfaceFlagProperty m_surfaceFlag = 0;
    HostSurfaceSetup m_surfaceSetup;
};
