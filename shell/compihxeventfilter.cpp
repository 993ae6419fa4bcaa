/*
 * Passes the MIDI of the host's event batches to the port objects as raw messages. FilterEvents
 * decides whether a batch is wanted and holds the memory API's lock around route, which fetches
 * the events one by one, hands each to deliver and frees its data block. deliver compares port
 * numbers and rebuilds the message bytes. setPorts replaces the list that deliver walks, so it has
 * to run under the same lock.
 */
#include "shell/compihxeventfilter.h"

#include "memapi/imemapi.h"
#include "shell/shellroot.h"
#include "shell/tinputoutput.h"

namespace {

struct ChannelType {
    uint32_t type;
    int length;
};

// In status order from 8n: the type and the message length handed to the memory API.
constexpr ChannelType ChannelTypes[] = {
    {HostEventNoteOff, 3},       {HostEventNoteOn, 3},          {HostEventPolyPressure, 3}, {HostEventControlChange, 3},
    {HostEventProgramChange, 2}, {HostEventChannelPressure, 2}, {HostEventPitchBend, 3},
};

// The capability answers the host expects of an editor's filter.
constexpr int32_t EventCapsFirst = 2;
constexpr int32_t EventCapsSecond = 2;
constexpr int32_t EventCapsThird = 7;
constexpr int32_t AcceptedEventClasses = 7;

bool isMidiInputBatch(const void* batchInfo)
{
    return batchInfo && (static_cast<const HostBatchInfo*>(batchInfo)->flags & HostCapMidiInput);
}

bool isClosingDown(IMemAPI* api)
{
    return api->MAPI_closingDown(false) == S_OK;
}

} // namespace

CompIHXEventFilter::CompIHXEventFilter(IUnknown* outer, IShellRoot* root)
    : TAggregatedObject(outer, IID_IHXEventFilter), m_root(root)
{
}

CompIHXEventFilter::~CompIHXEventFilter() = default;

void CompIHXEventFilter::setPorts(const std::vector<TInputOutput*>& ports)
{
    m_ports = ports;
}

IMemAPI* CompIHXEventFilter::memoryApi()
{
    // Only a non-null answer is kept, so a batch that comes before the root has its memory API
    // asks again next time.
    if (!m_api.load() && m_root)
        m_api = m_root->memoryApi();
    return m_api.load();
}

HRESULT CompIHXEventFilter::FilterEvents(IHXEventBatch* events, const void* batchInfo)
{
    IMemAPI* api = memoryApi();
    if (!api)
        return E_FAIL;
    // A missing API fails the call, but a closing editor, a null batch or one without the MIDI
    // input flag answers S_OK, and none of its events is fetched.
    if (isClosingDown(api) || !events || !isMidiInputBatch(batchInfo))
        return S_OK;
    api->MAPI_lock(true);
    if (!m_ports.empty())
        route(events);
    api->MAPI_lock(false);
    return S_OK;
}

void CompIHXEventFilter::route(IHXEventBatch* events)
{
    IMemAPI* api = m_api.load();
    BOOL found = FALSE;
    HostMidiEvent event {};
    ULONG position = 0;
    HRESULT result = events->GetFirstEvent(&found, &event, &position, HostEventMidiTypes);
    while (result == S_OK && found) {
        // The block of a fetched event is ours to free, whether or not it was delivered.
        const bool closing = isClosingDown(api);
        if (!closing)
            deliver(event);
        if ((event.type & HostEventDataTypes) && event.data)
            CoTaskMemFree(event.data);
        // Position 0 ends the walk. Closing ends it too, but only after the fetched event's block
        // was freed above.
        if (closing || position == 0)
            return;
        // Cleared so that a fetch which leaves data unset cannot bring back the block freed in the
        // last pass.
        event = HostMidiEvent {};
        result = events->GetNextEvent(&found, &event, &position, HostEventMidiTypes);
    }
}

void CompIHXEventFilter::deliver(const HostMidiEvent& event)
{
    for (TInputOutput* port : m_ports) {
        // Port number 0 matches nothing, even a port object whose own input number is 0. Several
        // port objects may share a number, and each of them gets the event.
        if (!port || port->inputPortNumber() != event.port || event.port == 0)
            continue;
        if (event.type == HostEventSysEx) {
            if (event.data && event.length > 0)
                port->read(int(event.length), event.data, true, false);
            continue;
        }
        if (!port->channelInput())
            continue;
        for (int index = 0; index < int(std::size(ChannelTypes)); ++index) {
            if (ChannelTypes[index].type != event.type)
                continue;
            // The row's index gives the status, so the table's order matters: a note-on is row 1,
            // and on channel 2 it becomes 0x80 + 16 + 2 = 0x92. The mask keeps the channel from
            // spilling into the status bits.
            const BYTE message[4]
                = {BYTE(0x80 + 16 * index + (event.channel & 0x0F)), event.bytes[0], event.bytes[1], event.bytes[2]};
            port->read(ChannelTypes[index].length, message, false, true);
        }
    }
}

HRESULT CompIHXEventFilter::GetEventCaps(int32_t* a, int32_t* b, int32_t* c)
{
    if (a)
        *a = EventCapsFirst;
    if (b)
        *b = EventCapsSecond;
    if (c)
        *c = EventCapsThird;
    return S_OK;
}

HRESULT CompIHXEventFilter::CheckEventMask(int32_t flags)
{
    // One common bit is enough: with 7 accepted, a mask of 9 passes through bit 0 and a mask of 8
    // fails.
    return (flags & AcceptedEventClasses) ? S_OK : E_FAIL;
}
