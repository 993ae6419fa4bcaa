// The preferences applied to the device model: missing ones completed from the settings, the
// ports of both channels opened, the device number set.
#include "console/api/terlaimemapi.h"

#include "console/map/prmctrl.h"
#include "console/map/prmctrlhooks.h"
#include "console/memory/synthmemory.h"
#include "platform/portrecord.h"
#include "platform/uuidguid.h"
#include "transport/midiportaccessor.h"
#include "transport/midiproxyinout.h"
#include "transport/miditransport.h"
#include "utilities/configkeys.h"
#include "utilities/iprefsquery.h"
#include "utilities/settings.h"

#include <QMutexLocker>
#include <QSettings>

namespace {

constexpr int DeviceChannel = 0;
constexpr int SurfaceChannel = 1;
// Keeps the low four bits: 17 becomes 1.
constexpr uint8_t DeviceNumberMask = 0x0F;

// Pairs a preference with the settings key that supplies it when it is missing.
struct GuidKey {
    int preference;
    const char* key;
};

constexpr GuidKey GuidKeys[] = {
    {PrefMidiInGuid, ConfigKeys::InGuid},
    {PrefMidiOutGuid, ConfigKeys::OutGuid},
    {PrefRemoteInGuid, ConfigKeys::InRGuid},
    {PrefRemoteOutGuid, ConfigKeys::OutRGuid},
};

// A missing or malformed text gives a null id, which callers treat as not set.
QUuid preferenceGuid(IPrefsQuery* prefs, int key)
{
    return QUuid::fromString(prefs->PQ_get(key).toString());
}

// The name of the port with that identity among the port object's ports of one direction.
QString portNameOf(const QUuid& id, bool output, TMIDIProxyInOut* port)
{
    // A port object without the accessor interface cannot be listed, so its name stays empty.
    auto* accessor = dynamic_cast<IMIDIPortAccessor*>(port);
    if (!accessor)
        return QString();
    PortList list {};
    TMIDITransport::MIDIPorts(accessor, output, &list);
    QString name;
    const GUID wanted = guidFromUuid(id);
    // The loop ends at the first match, as name is then no longer null. A null list or an unnamed
    // port is tolerated.
    for (uint32_t i = 0; list.ports && i < list.count && name.isNull(); ++i) {
        if (list.ports[i].id == wanted && list.ports[i].name)
            name = QString::fromUtf16(list.ports[i].name);
    }
    // fromUtf16 has copied the name, so the list can be released before returning.
    FreePortList(&list);
    return name;
}

} // namespace

// Needs prefs_ to be set, which MAPI_applyPreferences checks first. Values already present win
// over the settings.
void TerlaIMemAPI::completePreferences()
{
    std::unique_ptr<QSettings> settings = NS_Utilities::openSettings();
    for (const GuidKey& entry : GuidKeys) {
        if (!preferenceGuid(prefs_, entry.preference).isNull())
            continue;
        const QUuid fromSettings = QUuid::fromString(settings->value(ConfigKeys::key(entry.key)).toString());
        prefs_->PQ_set(entry.preference, fromSettings.toString());
    }
    // Zero counts as missing here, so a stored 0 is also looked up in the settings and stays 0 if
    // they hold nothing.
    if (prefs_->PQ_get(PrefConsoleId).toInt() == 0)
        prefs_->PQ_set(PrefConsoleId, settings->value(ConfigKeys::key(ConfigKeys::ConsoleId), 0).toInt());
    if (prefs_->PQ_get(PrefDumpTransmitInterval).toInt() == 0)
        prefs_->PQ_set(PrefDumpTransmitInterval,
                       settings->value(ConfigKeys::key(ConfigKeys::DumpTransmitInterval), 0).toInt());
}

// Opens one channel's input and output by id and records their names. A channel without a port
// object is skipped.
void TerlaIMemAPI::selectChannelPorts(int channel, int inKey, int outKey, int inNameKey, int outNameKey)
{
    TMIDIProxyInOut* port = MAPI_portAccessor(channel);
    if (!port)
        return;
    // Input first, then output: selectPorts receives both ids as one array.
    const QUuid ports[2] = {preferenceGuid(prefs_, inKey), preferenceGuid(prefs_, outKey)};
    const QString inName = portNameOf(ports[0], false, port);
    const QString outName = portNameOf(ports[1], true, port);
    // A port that is not found leaves the stored name as it was, so the last known name survives
    // while the device is absent.
    if (!inName.isEmpty())
        prefs_->PQ_set(inNameKey, inName);
    if (!outName.isEmpty())
        prefs_->PQ_set(outNameKey, outName);
    port->selectPorts(ports, channel);
}

// The order matters: the ids must be completed before the ports are selected, and the surface is
// refreshed only once its port has been selected. Without preferences nothing is touched and
// E_UNEXPECTED is returned.
HRESULT TerlaIMemAPI::MAPI_applyPreferences()
{
    QMutexLocker lock(&apiLock());
    if (!prefs_)
        return E_UNEXPECTED;
    completePreferences();
    selectChannelPorts(DeviceChannel, PrefMidiInGuid, PrefMidiOutGuid, PrefMidiInPortName, PrefMidiOutPortName);
    selectChannelPorts(SurfaceChannel, PrefRemoteInGuid, PrefRemoteOutGuid, PrefRemoteInPortName,
                       PrefRemoteOutPortName);
    // What the surface was sent before its port opened went nowhere: it is shown the editor now.
    if (IPrmSurface* surface = facade_ && facade_->MultiMap() ? facade_->MultiMap()->Surface() : nullptr)
        surface->RefreshSurface(kSurfaceRefreshAll);
    // A device number from settings or the state never leaves 0-15.
    const auto number = static_cast<uint8_t>(prefs_->PQ_get(PrefConsoleId).toInt() & DeviceNumberMask);
    // Either map may be absent, and both are when there is no facade, so each is checked on its
    // own.
    for (CPrmCtrl* map : {facade_ ? facade_->MultiMap() : nullptr, facade_ ? facade_->VoiceMap() : nullptr}) {
        if (map)
            map->SetDeviceNumber(number);
    }
    return S_OK;
}
