#pragma once
// The interfaces and records that the host and a plug-in exchange, both directions.
// Header only, so that the plug-in side includes it without linking the host library.
// Records take this platform's natural layout; the static_asserts pin it.
#include "platform/comalloc.h"
#include "platform/connectionpoint.h"
#include "platform/portrecord.h"
#include "platform/unknown.h"

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Interface ids

// Interfaces a plug-in implements.
// {5F2D7B01-A4C6-4B39-8E57-1C90D3E6A2F4}
constexpr IID IID_IHXInitialise = {0x5F2D7B01, 0xA4C6, 0x4B39, {0x8E, 0x57, 0x1C, 0x90, 0xD3, 0xE6, 0xA2, 0xF4}};
// {5F2D7B03-A4C6-4B39-8E57-1C90D3E6A2F4}
constexpr IID IID_IHXEventFilter = {0x5F2D7B03, 0xA4C6, 0x4B39, {0x8E, 0x57, 0x1C, 0x90, 0xD3, 0xE6, 0xA2, 0xF4}};
// {2A6C9E13-F05B-4D8A-93B4-7E1F6C0D58A2}
constexpr IID IID_IHXServices = {0x2A6C9E13, 0xF05B, 0x4D8A, {0x93, 0xB4, 0x7E, 0x1F, 0x6C, 0x0D, 0x58, 0xA2}};
// {5F2D7B0B-A4C6-4B39-8E57-1C90D3E6A2F4}
constexpr IID IID_IHXNotificationSink = {0x5F2D7B0B, 0xA4C6, 0x4B39, {0x8E, 0x57, 0x1C, 0x90, 0xD3, 0xE6, 0xA2, 0xF4}};

// Interfaces the host implements.
// {5F2D7B0A-A4C6-4B39-8E57-1C90D3E6A2F4}
constexpr IID IID_IHXPropertySet = {0x5F2D7B0A, 0xA4C6, 0x4B39, {0x8E, 0x57, 0x1C, 0x90, 0xD3, 0xE6, 0xA2, 0xF4}};
// {5F2D7B09-A4C6-4B39-8E57-1C90D3E6A2F4}
constexpr IID IID_IHXPortList = {0x5F2D7B09, 0xA4C6, 0x4B39, {0x8E, 0x57, 0x1C, 0x90, 0xD3, 0xE6, 0xA2, 0xF4}};
// {0E93B7D4-48A1-4F6C-B25E-8C7A1D03F9E6}
constexpr IID IID_IHXPortUsage = {0x0E93B7D4, 0x48A1, 0x4F6C, {0xB2, 0x5E, 0x8C, 0x7A, 0x1D, 0x03, 0xF9, 0xE6}};
// {157D8902-EDBB-4022-944E-B7A847E8A026}
constexpr IID IID_IHXEventSink = {0x157D8902, 0xEDBB, 0x4022, {0x94, 0x4E, 0xB7, 0xA8, 0x47, 0xE8, 0xA0, 0x26}};
// {774B8C11-1BC6-4851-9540-99E53CA415F8}
constexpr IID IID_IHXEventBatch = {0x774B8C11, 0x1BC6, 0x4851, {0x95, 0x40, 0x99, 0xE5, 0x3C, 0xA4, 0x15, 0xF8}};

// ---------------------------------------------------------------------------------------
// Notification ids handed to IHXNotificationSink::OnHostNotification

// The host's MIDI ports came or went; port numbers may have changed.
// {E7A21C58-0B6D-4D93-A4F0-36B95E8D17C2}
constexpr GUID HostNotifyPortConfigurationChanged = {0xE7A21C58, 0x0B6D, 0x4D93, {0xA4, 0xF0, 0x36, 0xB9, 0x5E, 0x8D, 0x17, 0xC2}};
// The surface-setup property changed.
// {DF8D9202-C4D9-4865-8482-CA0CC70ACA07}
constexpr GUID HostNotifySurfaceSetupChanged = {0xDF8D9202, 0xC4D9, 0x4865, {0x84, 0x82, 0xCA, 0x0C, 0xC7, 0x0A, 0xCA, 0x07}};

// ---------------------------------------------------------------------------------------
// Host properties, read and written through IHXPropertySet by id

// Input mode: a plug-in clears `mode` while it requests dumps and restores the whole record after.
// {1AE9CE8C-2915-4606-BCE1-6AF32C03D7AD}
constexpr GUID HostPropertyInputMode = {0x1AE9CE8C, 0x2915, 0x4606, {0xBC, 0xE1, 0x6A, 0xF3, 0x2C, 0x03, 0xD7, 0xAD}};
struct HostInputModeProperty {
    int32_t mode;
    int32_t reserved[2];
};
static_assert(sizeof(HostInputModeProperty) == 12, "three 32-bit words");

// Surface flag: 1 when the host itself talks to the control surface.
// {8F45D0B3-C6E9-4A21-B7C8-1D60E3F29A84}
constexpr GUID HostPropertySurfaceFlag = {0x8F45D0B3, 0xC6E9, 0x4A21, {0xB7, 0xC8, 0x1D, 0x60, 0xE3, 0xF2, 0x9A, 0x84}};
using HostSurfaceFlagProperty = int32_t;

// Surface setup: the host's choice of the control surface's ports.
// {DF8D9201-C4D9-4865-8482-CA0CC70ACA07}
constexpr GUID HostPropertySurfaceSetup = {0xDF8D9201, 0xC4D9, 0x4865, {0x84, 0x82, 0xCA, 0x0C, 0xC7, 0x0A, 0xCA, 0x07}};
// Mode in which the surface hangs on the plug-in's own surface ports.
constexpr int32_t HostSurfaceModePluginPorts = 2;

// Host port numbers of the surface's ports.
struct HostSurfacePorts {
    int32_t inputPort;
    int32_t reserved[3];
    int32_t outputPort;
};
static_assert(offsetof(HostSurfacePorts, outputPort) == 16, "output port number at offset 16");

// When ownsData is nonzero and ports is not null, ports comes from CoTaskMemAlloc and the
// receiver of the record frees it.
struct HostSurfaceSetupProperty {
    int32_t mode;
    int32_t ownsData;
    HostSurfacePorts* ports;
};
static_assert(offsetof(HostSurfaceSetupProperty, ownsData) == 4, "natural layout");
static_assert(offsetof(HostSurfaceSetupProperty, ports) == 8, "natural layout");
static_assert(sizeof(HostSurfaceSetupProperty) == 8 + sizeof(void*), "natural layout");

// Answer of the property set for an id it does not hold (ERROR_NOT_FOUND).
constexpr HRESULT HOST_E_PROPERTYUNKNOWN = HResultFromWin32(1168);

// ---------------------------------------------------------------------------------------
// Ports

// Ports are numbered from 1 per direction (0: no port); a port keeps its GUID across runs.
// The records are those of platform/portrecord.h.

// Operations of IHXPortUsage::UsePort.
constexpr int32_t HostPortRelease = 0;
constexpr int32_t HostPortAcquire = 1;
constexpr int32_t HostPortChange = 3;

// ---------------------------------------------------------------------------------------
// MIDI events

// Event types; a type within HostEventDataTypes carries a data block.
constexpr uint32_t HostEventNoteOff = 0x20;
constexpr uint32_t HostEventNoteOn = 0x40;
constexpr uint32_t HostEventPolyPressure = 0x80;
constexpr uint32_t HostEventControlChange = 0x100;
constexpr uint32_t HostEventProgramChange = 0x200;
constexpr uint32_t HostEventChannelPressure = 0x400;
constexpr uint32_t HostEventPitchBend = 0x800;
constexpr uint32_t HostEventSysEx = 0x10000;
constexpr uint32_t HostEventDataTypes = 0x3F0000;
// Every MIDI event type, as a plug-in walks a batch.
constexpr uint32_t HostEventMidiTypes = 0x3F0FFF;

// Value of HostMidiEvent::origin for an event that a plug-in sends.
constexpr uint32_t HostEventFromPlugin = 1;

// One MIDI event. System exclusive: data points at the bytes after F0, F7 included, and length
// counts them; an event the host hands over owns that block (CoTaskMemAlloc, freed by the
// receiver), an event a plug-in sends lends it for the call. Channel message: bytes holds the
// data bytes of the message, length is 0.
struct HostMidiEvent {
    uint32_t type;
    uint32_t reserved0[2];
    int32_t port;
    uint32_t channel;
    uint32_t reserved1;
    uint64_t sequence;
    uint32_t origin;
    uint32_t reserved2;
    uint32_t length;
    union {
        BYTE* data;
        BYTE bytes[4];
    };
    BYTE reserved3[16];
};
static_assert(offsetof(HostMidiEvent, port) == 12, "natural layout");
static_assert(offsetof(HostMidiEvent, channel) == 16, "natural layout");
static_assert(offsetof(HostMidiEvent, sequence) == 24, "natural layout");
static_assert(offsetof(HostMidiEvent, origin) == 32, "natural layout");
static_assert(offsetof(HostMidiEvent, length) == 40, "natural layout");
static_assert(offsetof(HostMidiEvent, data) == (sizeof(void*) == 8 ? 48 : 44), "natural layout");
static_assert(sizeof(HostMidiEvent) == (sizeof(void*) == 8 ? 72 : 64), "natural layout");

// What the host tells a filter about a batch (second argument of FilterEvents).
struct HostBatchInfo {
    uint32_t size;        // sizeof(HostBatchInfo)
    uint32_t eventCount;
    uint64_t batchNumber; // counts batches from 1
    uint64_t reserved0;
    uint8_t flags;        // HostCapMidiInput: the batch carries MIDI input
    uint8_t reserved1[7];
};
static_assert(offsetof(HostBatchInfo, flags) == 24, "flag byte at offset 24");

// A plug-in that keeps this bit in the flags of Initialise takes MIDI input batches; the same
// bit marks a batch of MIDI input.
constexpr DWORD HostCapMidiInput = 0x40;

// Event class a host asks of a filter with CheckEventMask.
constexpr int HostEventClassMidi = 1;

// ---------------------------------------------------------------------------------------
// Interfaces the host implements

class IHXPropertySet : public IUnknown {
public:
    // The byte size of a property's record; HOST_E_PROPERTYUNKNOWN for an id the host lacks.
    virtual HRESULT QuerySupport(REFGUID id, ULONG* size) = 0;
    // The id of the index-th property; S_FALSE past the last.
    virtual HRESULT GetPropertyId(ULONG index, GUID* id) = 0;
    // size must be the record's size. index and flags are 0. returned may be null.
    virtual HRESULT GetProperty(REFGUID id, ULONG index, ULONG flags, ULONG* returned, ULONG size, void* buffer) = 0;
    virtual HRESULT SetProperty(REFGUID id, ULONG index, ULONG flags, ULONG size, const void* buffer) = 0;

protected:
    ~IHXPropertySet() = default;
};

class IHXPortList : public IUnknown {
public:
    // The host's ports of one direction; see PortList for who frees what.
    virtual HRESULT GetPortList(BOOL output, PortList* list) = 0;

protected:
    ~IHXPortList() = default;
};

class IHXPortUsage : public IUnknown {
public:
    // How many users hold the port.
    virtual HRESULT GetPortUserCount(REFGUID port, ULONG* count) = 0;
    // The index-th user of a port: its class, its user index and its suffix (CoTaskMemAlloc,
    // freed by the caller; null when it gave none). Each out pointer may be null.
    virtual HRESULT GetPortUser(REFGUID port, ULONG index, CLSID* userClass, int32_t* userIndex, char16_t** suffix) = 0;
    // S_OK when user (with that user index) holds the port, S_FALSE when not.
    virtual HRESULT IsPortHeld(REFGUID port, IUnknown* user, int32_t userIndex) = 0;
    // Drops every port a user holds (a plug-in that goes away).
    virtual HRESULT ReleaseUser(IUnknown* user) = 0;
    // operation HostPortRelease, HostPortAcquire or HostPortChange (the user's port of the
    // same direction becomes this one). The host takes ownership of suffix (CoTaskMemAlloc or
    // null). user is an identity only; the host keeps no reference. Success means granted.
    virtual HRESULT UsePort(int32_t operation, REFGUID port, char16_t* suffix, REFCLSID userClass, IUnknown* user, int32_t userIndex) = 0;

protected:
    ~IHXPortUsage() = default;
};

class IHXEventSink : public IUnknown {
public:
    // Sends count events to the host's output ports.
    virtual HRESULT SendEvents(const HostMidiEvent* events, ULONG count) = 0;

protected:
    ~IHXEventSink() = default;
};

class IHXEventBatch : public IUnknown {
public:
    virtual HRESULT GetEventCount(ULONG* count) = 0;
    // The first event whose type shares a bit with typeMask. *position becomes the cursor for
    // GetNextEvent, 0 when no later event matches. An event's data block passes to the caller
    // with its first fetch; the batch frees the blocks nobody fetched.
    virtual HRESULT GetFirstEvent(BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask) = 0;
    // The event at the cursor *position, which then moves on as above.
    virtual HRESULT GetNextEvent(BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask) = 0;

protected:
    ~IHXEventBatch() = default;
};

// Follows a recall; not reference counted, the caller keeps it alive during the recall.
class IHXRecallProgress {
public:
    // done of total; text is zero-terminated UTF-16 or null, valid during the call only.
    virtual void Progress(int32_t device, int32_t done, int32_t total, const char16_t* text) = 0;
    virtual void Error(int32_t device, int32_t code) = 0;

protected:
    ~IHXRecallProgress() = default;
};

// ---------------------------------------------------------------------------------------
// Interfaces a plug-in implements

class IHXInitialise : public IUnknown {
public:
    // host answers QueryInterface for the host services; *flags comes with the host's offered
    // capabilities and goes back with those the plug-in takes (HostCapMidiInput).
    virtual HRESULT Initialise(IUnknown* host, IHXEventSink* sink, IUnknown* reserved0, const void* reserved1, DWORD* flags) = 0;
    virtual HRESULT Terminate() = 0;

protected:
    virtual ~IHXInitialise() = default;
};

class IHXEventFilter : public IUnknown {
public:
    // batchInfo points at a HostBatchInfo.
    virtual HRESULT FilterEvents(IHXEventBatch* events, const void* batchInfo) = 0;
    virtual HRESULT GetEventCaps(int32_t* a, int32_t* b, int32_t* c) = 0;
    virtual HRESULT CheckEventMask(int32_t eventClass) = 0;

protected:
    virtual ~IHXEventFilter() = default;
};

class IHXServices : public IUnknown {
public:
    // progress may be null.
    virtual HRESULT StartRecall(int32_t upload, IHXRecallProgress* progress, int32_t features) = 0;
    virtual HRESULT FormatNumber(int32_t value, char16_t** text) = 0;
    virtual HRESULT CancelRecall() = 0;
    virtual HRESULT GetIconUrls(char16_t** offUrl, char16_t** onUrl) = 0;
    virtual HRESULT GetRecallStatus(int32_t* first, char16_t** featureNames, int32_t* second, bool* offline, int32_t* progress) = 0;

protected:
    virtual ~IHXServices() = default;
};

class IHXNotificationSink : public IUnknown {
public:
    virtual HRESULT OnHostNotification(const GUID* id) = 0;

protected:
    virtual ~IHXNotificationSink() = default;
};
