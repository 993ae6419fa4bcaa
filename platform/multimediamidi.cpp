/*
 * Puts a handle-based MIDI API on top of the process's MIDI driver. An open call checks its
 * arguments and the device number, gets a port from the driver, wraps it in a device object and
 * enters that object's address in a shared set; the address is the handle. Later calls look the
 * handle up in the set before they touch the object, then leave queueing and sending to it.
 * Closing is refused while headers are queued. Preparing and unpreparing only change flags in the
 * caller's header.
 */
#include "platform/multimediamidi.h"

#include "platform/mididriverchoice.h"
#include "platform/midiindevice.h"
#include "platform/midioutdevice.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace {

// Handles are checked against the open ones, so a closed or foreign handle is refused.
struct OpenDevices {
    std::mutex lock;
    // Holds addresses without owning them. A lookup compares pointers and reads nothing behind
    // them, so a handle whose device is already deleted can be checked.
    std::set<const void*> open;

    void add(const void* device)
    {
        std::lock_guard<std::mutex> guard(lock);
        open.insert(device);
    }
    bool remove(const void* device)
    {
        std::lock_guard<std::mutex> guard(lock);
        return open.erase(device) > 0;
    }
    bool contains(const void* device)
    {
        std::lock_guard<std::mutex> guard(lock);
        return open.count(device) > 0;
    }
};

OpenDevices& openDevices()
{
    // Never destroyed: a MIDI thread may still close its devices while the process exits.
    static OpenDevices& devices = *new OpenDevices;
    return devices;
}

// Serves both capability structs, which share the szPname member; the fields other than the name
// stay zero.
template <typename Caps>
MMRESULT deviceCaps(UINT_PTR device, Caps* caps, UINT size, bool output)
{
    if (!caps || size < sizeof(Caps))
        return MMSYSERR_INVALPARAM;
    MidiDriver& driver = midiDriver();
    // A negative port count is taken as 0. Cast directly, -1 would become a huge limit and let
    // nearly every device number through.
    if (device >= UINT_PTR(std::max(driver.portCount(output), 0)))
        return MMSYSERR_BADDEVICEID;
    const std::optional<QString> name = driver.portName(int(device), output);
    if (!name)
        return MMSYSERR_ERROR;
    *caps = Caps{};
    // At most 127 UTF-16 units are copied into the zeroed struct, so a terminating zero remains: a
    // 200-unit name fills szPname[0] to szPname[126] and szPname[127] stays 0.
    const QString shown = name->left(MAXPNAMELEN - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(shown.utf16()), shown.size(), caps->szPname);
    return MMSYSERR_NOERROR;
}

bool validHeader(const MIDIHDR* header, UINT size)
{
    return header && size >= sizeof(MIDIHDR);
}

MidiInDevice* inDevice(HMIDIIN handle)
{
    // The handle type is the device pointer itself, so no conversion is needed. Null is not in the
    // set and gives null.
    return openDevices().contains(handle) ? handle : nullptr;
}

MidiOutDevice* outDevice(HMIDIOUT handle)
{
    return openDevices().contains(handle) ? handle : nullptr;
}

MMRESULT prepare(MIDIHDR* header, UINT size)
{
    if (!validHeader(header, size))
        return MMSYSERR_INVALPARAM;
    // Sets one bit and keeps the others, so preparing a header twice does no harm.
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT unprepare(MIDIHDR* header, UINT size)
{
    if (!validHeader(header, size))
        return MMSYSERR_INVALPARAM;
    // The driver's thread may change the flags meanwhile, hence the atomic read. A queued header
    // has to stay prepared until it is handed back.
    if (midiHeaderFlags(*header) & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

} // namespace

UINT midiInGetNumDevs()
{
    return UINT(std::max(midiDriver().portCount(false), 0));
}

UINT midiOutGetNumDevs()
{
    return UINT(std::max(midiDriver().portCount(true), 0));
}

MMRESULT midiInGetDevCapsW(UINT_PTR device, MIDIINCAPSW* caps, UINT size)
{
    return deviceCaps(device, caps, size, false);
}

MMRESULT midiOutGetDevCapsW(UINT_PTR device, MIDIOUTCAPSW* caps, UINT size)
{
    return deviceCaps(device, caps, size, true);
}

MMRESULT midiInOpen(HMIDIIN* handle, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    // The caller's handle is already null here, so the failures below leave it null. Input takes a
    // function or nothing; an event is accepted for output only.
    if (flags != CALLBACK_FUNCTION && flags != CALLBACK_NULL)
        return MMSYSERR_INVALFLAG;
    MidiDriver& driver = midiDriver();
    if (device >= UINT(std::max(driver.portCount(false), 0)))
        return MMSYSERR_BADDEVICEID;
    const auto function = flags == CALLBACK_FUNCTION ? reinterpret_cast<MidiInCallback>(callback) : nullptr;
    // The device comes before its port because openInput is given the device. If no port comes
    // back, the unique_ptr deletes it.
    auto opened = std::make_unique<MidiInDevice>(function, instance);
    opened->port = driver.openInput(int(device), *opened);
    if (!opened->port)
        return MMSYSERR_ALLOCATED;
    *handle = opened.release();
    // Registered before MIM_OPEN is sent, so the callback can already use the handle. That first
    // message arrives on the caller's thread, before midiInOpen returns.
    openDevices().add(*handle);
    if (function)
        function(*handle, MIM_OPEN, instance, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN handle)
{
    MidiInDevice* device = inDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    // Queued headers are the caller's memory and must come back first; midiInReset returns them,
    // and then closing can succeed.
    if (device->hasQueuedHeaders())
        return MIDIERR_STILLPLAYING;
    // Taken out of the set first, so that new calls with this handle are refused while the device
    // closes and is deleted.
    openDevices().remove(device);
    device->close();
    delete device;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInPrepareHeader(HMIDIIN handle, MIDIHDR* header, UINT size)
{
    // The device is not told about the header; the handle merely has to be open, and a bad handle
    // is reported before a bad header.
    return inDevice(handle) ? prepare(header, size) : MMSYSERR_INVALHANDLE;
}

MMRESULT midiInUnprepareHeader(HMIDIIN handle, MIDIHDR* header, UINT size)
{
    return inDevice(handle) ? unprepare(header, size) : MMSYSERR_INVALHANDLE;
}

MMRESULT midiInAddBuffer(HMIDIIN handle, MIDIHDR* header, UINT size)
{
    MidiInDevice* device = inDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (!validHeader(header, size))
        return MMSYSERR_INVALPARAM;
    return device->addBuffer(header);
}

MMRESULT midiInStart(HMIDIIN handle)
{
    MidiInDevice* device = inDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    device->setStarted(true);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStop(HMIDIIN handle)
{
    MidiInDevice* device = inDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    device->setStarted(false);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInReset(HMIDIIN handle)
{
    MidiInDevice* device = inDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    device->reset();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* handle, UINT device, DWORD_PTR callback, DWORD_PTR, DWORD flags)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    if (flags != CALLBACK_NULL && flags != CALLBACK_EVENT)
        return MMSYSERR_INVALFLAG;
    MidiDriver& driver = midiDriver();
    if (device >= UINT(std::max(driver.portCount(true), 0)))
        return MMSYSERR_BADDEVICEID;
    // Opposite order to input: the port is opened first, because the output device takes ownership
    // of it when constructed.
    std::unique_ptr<MidiDriverOutput> port = driver.openOutput(int(device));
    if (!port)
        return MMSYSERR_ALLOCATED;
    // With CALLBACK_NULL the callback argument is ignored, whatever its value.
    const HANDLE doneEvent = flags == CALLBACK_EVENT ? reinterpret_cast<HANDLE>(callback) : nullptr;
    *handle = new MidiOutDevice(std::move(port), doneEvent);
    openDevices().add(*handle);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle)
{
    MidiOutDevice* device = outDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (device->hasQueuedHeaders())
        return MIDIERR_STILLPLAYING;
    openDevices().remove(device);
    delete device;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message)
{
    MidiOutDevice* device = outDevice(handle);
    return device ? device->sendShort(message) : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size)
{
    return outDevice(handle) ? prepare(header, size) : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size)
{
    return outDevice(handle) ? unprepare(header, size) : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutLongMsg(HMIDIOUT handle, MIDIHDR* header, UINT size)
{
    MidiOutDevice* device = outDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (!validHeader(header, size))
        return MMSYSERR_INVALPARAM;
    return device->sendLong(header);
}

MMRESULT midiOutReset(HMIDIOUT handle)
{
    MidiOutDevice* device = outDevice(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    device->reset();
    return MMSYSERR_NOERROR;
}

std::optional<QString> midiDeviceName(UINT device, bool output)
{
    // Both branches go through the capability calls, so the name is cut to 127 units here too, and
    // fromUtf16 can rely on the terminating zero.
    if (output) {
        MIDIOUTCAPSW caps;
        if (midiOutGetDevCapsW(device, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
            return std::nullopt;
        return QString::fromUtf16(caps.szPname);
    }
    MIDIINCAPSW caps;
    if (midiInGetDevCapsW(device, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
        return std::nullopt;
    return QString::fromUtf16(caps.szPname);
}
