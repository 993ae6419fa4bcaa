/*
 * Handles the host's notifications, with port changes treated apart from the rest. A port change
 * is worked off on the GUI thread: at once when it arrives there, otherwise through a posted call.
 * Other notifications go to the memory API on the calling thread. NotificationForwarder is what
 * the host really holds, and it answers S_FALSE once detached.
 */
#include "shell/compihxnotificationsink.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "memapi/imemapi.h"
#include "shell/compihxinitialise.h"
#include "shell/tinputoutput.h"
#include "utilities/systemhelpers.h"

namespace {

// Carries the sink to the GUI thread; the root clears it when the sink goes first.
class SinkCarrier : public QObject {
public:
    explicit SinkCarrier(CompIHXNotificationSink* sink) : sink(sink) { }
    CompIHXNotificationSink* sink;
};

} // namespace

CompIHXNotificationSink::CompIHXNotificationSink(IUnknown* outer) : TAggregatedObject(outer, IID_IHXNotificationSink)
{
}

CompIHXNotificationSink::~CompIHXNotificationSink() = default;

CompIHXInitialise* CompIHXNotificationSink::root() const
{
    // Null when the outer object is not a CompIHXInitialise; the callers turn that into S_FALSE.
    return dynamic_cast<CompIHXInitialise*>(outer());
}

HRESULT CompIHXNotificationSink::OnHostNotification(const GUID* id)
{
    if (!id)
        return E_POINTER;
    if (*id == HostNotifyPortConfigurationChanged) {
        if (NS_Utilities::mainThreadRunning())
            return refreshAllPorts();
        CompIHXInitialise* owner = root();
        if (!owner)
            return S_FALSE;
        // The root outlives the posted call only while it holds a reference.
        owner->AddRef();
        // A posted call needs a QObject living on the GUI thread as its target, so this small one
        // carries the sink there.
        auto* carrier = new SinkCarrier(this);
        CAppServer::MoveToGuiThread(carrier);
        CAppServer::post(new TMarshallEvent(carrier, [](QObject* target) {
            auto* carrier = static_cast<SinkCarrier*>(target);
            if (!carrier)
                return;
            CompIHXInitialise* owner = carrier->sink->root();
            carrier->sink->refreshAllPorts();
            carrier->deleteLater();
            // Gives back the reference taken before posting. It comes last because it may be the
            // final one, and disposal takes the sink with the root.
            owner->Release();
        }));
        // The refresh is only queued, so its result cannot be told here.
        return S_FALSE;
    }
    IMemAPI* api = root() ? root()->memoryApi() : nullptr;
    return api ? api->MAPI_hostNotify(id) : S_FALSE;
}

HRESULT CompIHXNotificationSink::refreshAllPorts()
{
    CompIHXInitialise* owner = root();
    if (!owner)
        return S_FALSE;
    // Held for the refresh: a Terminate meanwhile deletes none of them under it.
    const std::vector<std::shared_ptr<TInputOutput>> ports = owner->heldPortObjects();
    for (int channel = 0; channel < int(ports.size()); ++channel) {
        TInputOutput* port = ports[size_t(channel)].get();
        port->refreshPorts();
        // Read after refreshPorts, so the ports selected again are those the port object names
        // once its lists are fresh.
        const QUuid ids[2] = {port->currentPortGuid(0), port->currentPortGuid(1)};
        port->selectPorts(ids, channel);
    }
    return ports.empty() ? S_FALSE : S_OK;
}

NotificationForwarder::NotificationForwarder(CompIHXNotificationSink* sink)
    : TAggregatedObject(nullptr, IID_IHXNotificationSink), m_sink(sink)
{
}

HRESULT NotificationForwarder::OnHostNotification(const GUID* id)
{
    CompIHXNotificationSink* sink = m_sink.load();
    return sink ? sink->OnHostNotification(id) : S_FALSE;
}

void NotificationForwarder::detach()
{
    m_sink = nullptr;
}
