// The control surface's ports as the host sets them up: read from the host's surface-setup
// property when the surface's port object is first bound and on the host's notification.
#include "console/api/terlaimemapi.h"

#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "console/api/terlaimemapiqobject.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "host/hostinterfaces.h"
#include "platform/portrecord.h"
#include "platform/uuidguid.h"
#include "transport/midiportaccessor.h"
#include "transport/midiproxyinout.h"
#include "transport/miditransport.h"
#include "utilities/iprefsquery.h"

#include <QMutexLocker>

namespace {

// The same channel number is handed over with the port pair each time the host's ports are
// selected.
constexpr int SurfaceChannel = 1;

// The GUID of the first record with that port number; null when there is none.
QUuid portWithNumber(const PortList& list, int32_t number)
{
    // A list without an array counts as empty, whatever its count says.
    for (uint32_t i = 0; list.ports && i < list.count; ++i) {
        if (list.ports[i].number == number)
            return uuidFromGuid(list.ports[i].id);
    }
    return QUuid();
}

// Both directions are looked up by number in the transport's own port lists, and the port is
// switched only as a pair.
void selectHostPorts(TMIDIProxyInOut* port, const HostSurfacePorts& ports)
{
    auto* accessor = dynamic_cast<IMIDIPortAccessor*>(port);
    if (!accessor)
        return;
    PortList inputs {};
    PortList outputs {};
    TMIDITransport::MIDIPorts(accessor, false, &inputs);
    TMIDITransport::MIDIPorts(accessor, true, &outputs);
    const QUuid chosen[2] = {portWithNumber(inputs, ports.inputPort), portWithNumber(outputs, ports.outputPort)};
    // When either number has no match, selectPorts is not called. The order is input first, then
    // output.
    if (!chosen[0].isNull() && !chosen[1].isNull())
        port->selectPorts(chosen, SurfaceChannel);
    // Both lists are released whether or not a selection was made. The GUIDs in chosen are copies
    // and do not depend on them.
    FreePortList(&inputs);
    FreePortList(&outputs);
}

} // namespace

// The surface mode drops to 0 before the host is asked, so it stays 0 when the property cannot be
// read or names another mode. Only the plugin-ports mode raises it to 1 and selects ports.
void TerlaIMemAPI::setupRemotePorts()
{
    QMutexLocker lock(&apiLock());
    CPrmCtrl* multi = facade_ ? facade_->MultiMap() : nullptr;
    if (multi)
        multi->SetSurfaceMode(0);
    if (!surfacePort_ || !prefs_)
        return;
    IHXPropertySet* properties = nullptr;
    if (FAILED(prefs_->PQ_queryHost(reinterpret_cast<void**>(&properties))) || !properties)
        return;
    HostSurfaceSetupProperty setup {};
    if (properties->GetProperty(HostPropertySurfaceSetup, 0, 0, nullptr, sizeof(setup), &setup) >= 0) {
        if (setup.mode == HostSurfaceModePluginPorts) {
            if (multi)
                multi->SetSurfaceMode(1);
            if (setup.ports)
                selectHostPorts(surfacePort_, *setup.ports);
        }
        // The port data is released only when the host passed ownership with it, and only after
        // selectHostPorts has finished reading it.
        if (setup.ownsData && setup.ports)
            CoTaskMemFree(setup.ports);
    }
    properties->Release();
}

// S_FALSE answers a notification that is not handled here; S_OK means only that the work was
// posted, not that the ports are set.
HRESULT TerlaIMemAPI::MAPI_hostNotify(const GUID* id)
{
    if (!id || *id != HostNotifySurfaceSetupChanged)
        return S_FALSE;
    TerlaIMemAPIQObject* target = companion();
    if (!target)
        return S_FALSE;
    // The event carries the companion object instead of the API itself, and surfaceSetupChanged
    // asks it for its owner when the event runs.
    CAppServer::post(new TMarshallEvent(target, &TerlaIMemAPI::surfaceSetupChanged));
    return S_OK;
}

void TerlaIMemAPI::surfaceSetupChanged(QObject* companion)
{
    auto* owned = qobject_cast<TerlaIMemAPIQObject*>(companion);
    TerlaIMemAPI* api = owned ? owned->owner() : nullptr;
    // With no owner left to act for, the notification is dropped.
    if (!api)
        return;
    api->MAPI_lock(true);
    api->setupRemotePorts();
    api->MAPI_lock(false);
}
