// MIDI out and in, and the port objects of the two channels (0 the device, 1 the surface).
#include "console/api/terlaimemapi.h"

#include "console/api/terlaimemapiqobject.h"
#include "console/memory/synthmemory.h"
#include "host/hostinterfaces.h"
#include "transport/midiproxyinout.h"
#include "utilities/iprefsquery.h"

#include <QMutexLocker>

namespace {

constexpr int kDeviceChannel = 0;
constexpr int kSurfaceChannel = 1;
constexpr int kDeviceNumberMask = 0x0F;
constexpr uint32_t kSurfaceHostFlagOn = 1;

// Both maps get the same port under the same index; either map may be absent, and a null port is
// passed on as it is.
void BindPort(CSynthMemory* facade, TMIDIProxyInOut* port, int index)
{
    if (!facade)
        return;
    for (CPrmCtrl* map : {facade->MultiMap(), facade->VoiceMap()})
        if (map)
            map->SetMidiPort(port, index);
}

} // namespace

// The answer is S_OK even when nothing goes out, as with no device port, null data or a length of
// 0.
HRESULT TerlaIMemAPI::MAPI_sendMidi(const void* data, int32_t length)
{
    QMutexLocker lock(&apiLock());
    if (devicePort_ && data && length > 0)
        devicePort_->outputData(length, data);
    return S_OK;
}

// Services are stored before the channel is checked, so they are kept even when the call ends in
// E_INVALIDARG. Null services leave the earlier ones in place, but a null prefs replaces the
// earlier one.
HRESULT TerlaIMemAPI::MAPI_setPortAccessor(TMIDIProxyInOut* port, IPrefsQuery* prefs, int32_t channel,
                                           IClientServices* services)
{
    QMutexLocker lock(&apiLock());
    if (services)
        clientServices_ = services;
    if (channel == kDeviceChannel) {
        devicePort_ = port;
        prefs_ = prefs;
        BindPort(facade_.get(), port, kDeviceChannel);
        if (facade_ && prefs) {
            if (CPrmCtrl* voice = facade_->VoiceMap())
                prefs->PQ_set(PrefPresetVoicesLoaded, voice->PresetsPresent() ? 1 : 0);
            // Only the low four bits count: a stored 19 (0x13) gives device number 3.
            const auto number = static_cast<uint8_t>(prefs->PQ_get(PrefConsoleId).toInt() & kDeviceNumberMask);
            for (CPrmCtrl* map : {facade_->MultiMap(), facade_->VoiceMap()})
                if (map)
                    map->SetDeviceNumber(number);
        }
        return S_OK;
    }
    if (channel != kSurfaceChannel)
        return E_INVALIDARG;
    // Read before the assignment below. Replacing one surface port with another skips the remote
    // set-up, while binding after a null port runs it again.
    const bool firstBinding = !surfacePort_;
    surfacePort_ = port;
    if (port)
        port->setChannelInput(true);
    prefs_ = prefs;
    BindPort(facade_.get(), port, kSurfaceChannel);
    if (firstBinding)
        setupRemotePorts();
    return S_OK;
}

TMIDIProxyInOut* TerlaIMemAPI::MAPI_portAccessor(int32_t channel)
{
    QMutexLocker lock(&apiLock());
    if (channel == kDeviceChannel)
        return devicePort_;
    return channel == kSurfaceChannel ? surfacePort_ : nullptr;
}

int32_t TerlaIMemAPI::MAPI_portChannelCount()
{
    return 2;
}

// Channel and surface flag have to agree: channel 0 without the flag goes to SysEx, another
// channel with it goes to the surface. A mismatch, such as channel 0 with the flag set, is dropped
// and still answers S_OK.
HRESULT TerlaIMemAPI::MAPI_portInput(int32_t channel, const void* data, int32_t length, bool flag, bool surface)
{
    QMutexLocker lock(&apiLock());
    if (!facade_)
        return E_FAIL;
    dispatchInput(channel == kDeviceChannel && !surface, channel != kDeviceChannel && surface, data, length, flag);
    return S_OK;
}

// With no channel to compare, the surface flag alone picks the route.
HRESULT TerlaIMemAPI::MAPI_midiInput(const void* data, int32_t length, bool flag, bool surface)
{
    QMutexLocker lock(&apiLock());
    if (!facade_)
        return E_FAIL;
    dispatchInput(!surface, surface, data, length, flag);
    return S_OK;
}

// Callers hold the API lock and have checked facade_, which is used here without a test.
void TerlaIMemAPI::dispatchInput(bool toSysEx, bool toSurface, const void* data, int32_t length, bool flag)
{
    if (!data || length <= 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (toSysEx)
        facade_->DispatchSysExIn(bytes, length, flag);
    else if (toSurface)
        surfaceInput(bytes, length, flag);
}

void TerlaIMemAPI::surfaceInput(const uint8_t* data, int length, bool flag)
{
    // Read before the dispatch, so that these bytes are handled with the host's current answer.
    readSurfaceHostFlag();
    REMOTE_REPLY reply;
    facade_->DispatchRemoteIn(data, length, flag, &reply);
    if (!reply.IsSet())
        return;
    notifyObservers(reply.element, reply.parameter, reply.instance);
    // The companion takes the instance before the parameter, the observers the other way round.
    if (companion_)
        companion_->internalRemoteControlFocus(reply.element, reply.instance, reply.parameter);
}

// In surface mode the host says whether the surface is its own.
void TerlaIMemAPI::readSurfaceHostFlag()
{
    CPrmCtrl* multi = facade_->MultiMap();
    // Each early return leaves the surface's ready state as it was.
    if (!multi || !multi->SurfaceMode() || !surfacePort_ || !prefs_)
        return;
    void* found = nullptr;
    if (prefs_->PQ_queryHost(&found) != S_OK || !found)
        return;
    // The cast from void* is right only while PQ_queryHost stores an IHXPropertySet pointer.
    auto* properties = static_cast<IHXPropertySet*>(found);
    uint32_t value = 0;
    // A failed read changes nothing; a successful one sets ready for the value 1 and clears it for
    // any other.
    if (SUCCEEDED(properties->GetProperty(HostPropertySurfaceFlag, 0, 0, nullptr, sizeof value, &value)))
        multi->SetSurfaceReady(value == kSurfaceHostFlagOn ? 1 : 0);
    // Gives back the reference from PQ_queryHost, whether or not the property could be read.
    properties->Release();
}
