#pragma once
// The host object a plug-in gets in Initialise: its property set, port list, port usage,
// notification connection point and event sink, over one MIDI backend.
#include "terla_host_export.h"

#include "host/hostconnectionpoint.h"
#include "host/hosteventrouter.h"
#include "host/hosteventsink.h"
#include "host/hostinterfaces.h"
#include "host/hostmidibackend.h"
#include "host/hostporttable.h"
#include "host/hostportlist.h"
#include "host/hostportusage.h"
#include "host/hostpropertyset.h"

#include <atomic>
#include <memory>

class TERLA_HOST_EXPORT HostObject final : public IConnectionPointContainer {
public:
    // A host object with one reference, owning the backend; its ports are read at once.
    static HostObject* create(std::unique_ptr<HostMidiBackend> backend);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // The sink to hand to Initialise; it lives as long as the host object.
    IHXEventSink* eventSink();
    HostPropertySet& properties();
    const HostPortTable& ports() const;

    // Re-reads the backend's ports; when they changed, tells the sinks
    // (HostNotifyPortConfigurationChanged). True when they changed.
    bool refreshPorts();
    // Stores the surface setup and tells the sinks (HostNotifySurfaceSetupChanged).
    void setSurfaceSetup(const HostSurfaceSetup& setup);
    // Calls every advised notification sink; answers how many.
    int notify(const GUID& id);

    // MIDI input goes to the filters added here (see HostEventRouter).
    HRESULT addEventFilter(IHXEventFilter* filter);
    HRESULT removeEventFilter(IHXEventFilter* filter);

private:
    explicit HostObject(std::unique_ptr<HostMidiBackend> backend);
    ~HostObject();

    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    // On the backend's thread; when it drops the last reference, the object is destroyed on
    // the closer thread (platform/closerthread.h), never on the backend's own.
    void onInput(int inputIndex, const QByteArray& bytes);
    // AddRef unless the count has already reached 0.
    bool addRefIfAlive();

    std::atomic<ULONG> m_references{1};
    std::unique_ptr<HostMidiBackend> m_backend;
    HostPortTable m_ports;
    HostPropertySet m_properties;
    HostPortListService m_portList;
    HostPortUsageService m_portUsage;
    HostConnectionPoint m_connectionPoint;
    HostEventSinkService m_eventSink;
    HostEventRouter m_router;
};
