/*
 * Turns a list of input events into a reference-counted batch that a filter walks with a cursor
 * and a type mask. The constructor gives each data-carrying event its own block; GetFirstEvent and
 * GetNextEvent both go through fetchFrom, which finds the match, hands it out and looks ahead for
 * the next cursor. The handedOut flag of an entry decides who frees its block: the destructor
 * while it is false, the receiver afterwards.
 */
#include "host/hosteventbatch.h"

#include <cstring>

namespace {

bool carriesData(const HostMidiEvent& event) { return (event.type & HostEventDataTypes) != 0; }

BYTE* taskBlock(const QByteArray& bytes)
{
    // An empty array still asks for one byte, so a null result means a failed allocation.
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(bytes.isEmpty() ? 1 : static_cast<size_t>(bytes.size())));
    if (block && !bytes.isEmpty())
        std::memcpy(block, bytes.constData(), static_cast<size_t>(bytes.size()));
    return block;
}

} // namespace

HostEventBatch* HostEventBatch::create(const std::vector<HostInputEvent>& events)
{
    return new HostEventBatch(events);
}

HostEventBatch::HostEventBatch(const std::vector<HostInputEvent>& events)
{
    m_entries.reserve(events.size());
    for (const HostInputEvent& input : events) {
        Entry entry{input.event, input.data};
        if (carriesData(entry.event)) {
            entry.event.data = taskBlock(entry.bytes);
            if (!entry.event.data)
                continue;
            entry.event.length = static_cast<uint32_t>(entry.bytes.size());
        }
        m_entries.push_back(std::move(entry));
    }
}

HostEventBatch::~HostEventBatch()
{
    for (Entry& entry : m_entries) {
        // For other event types the union holds message bytes instead of a pointer, so the type
        // test has to come before the free.
        if (carriesData(entry.event) && !entry.handedOut)
            CoTaskMemFree(entry.event.data);
    }
}

HRESULT HostEventBatch::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IHXEventBatch) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IHXEventBatch*>(this);
    return S_OK;
}

ULONG HostEventBatch::AddRef() { return ++m_references; }

ULONG HostEventBatch::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT HostEventBatch::GetEventCount(ULONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<ULONG>(m_entries.size());
    return S_OK;
}

HRESULT HostEventBatch::GetFirstEvent(BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask)
{
    return fetchFrom(0, found, event, position, typeMask);
}

HRESULT HostEventBatch::GetNextEvent(BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask)
{
    if (!position)
        return E_POINTER;
    // Cursor 0 means nothing is left.
    const size_t start = *position == 0 ? m_entries.size() : *position - 1;
    return fetchFrom(start, found, event, position, typeMask);
}

size_t HostEventBatch::nextMatch(size_t index, DWORD typeMask) const
{
    while (index < m_entries.size() && (m_entries[index].event.type & typeMask) == 0)
        ++index;
    return index;
}

HRESULT HostEventBatch::fetchFrom(size_t index, BOOL* found, HostMidiEvent* event, ULONG* position, DWORD typeMask)
{
    if (!found || !event || !position)
        return E_POINTER;
    *found = FALSE;
    const size_t match = nextMatch(index, typeMask);
    if (match >= m_entries.size()) {
        *position = 0;
        return S_FALSE;
    }
    // A failed copy leaves *position as it was and *found FALSE, so the caller can ask for the
    // same event again.
    if (!handOut(m_entries[match], event))
        return E_OUTOFMEMORY;
    // The cursor is an index plus one: with matches at 0 and 2 of three entries, the first fetch
    // stores 3, the next starts at index 2 and stores 0.
    const size_t after = nextMatch(match + 1, typeMask);
    *position = after < m_entries.size() ? static_cast<ULONG>(after + 1) : 0;
    *found = TRUE;
    return S_OK;
}

bool HostEventBatch::handOut(Entry& entry, HostMidiEvent* event)
{
    *event = entry.event;
    if (!carriesData(entry.event))
        return true;
    if (entry.handedOut) {
        event->data = taskBlock(entry.bytes);
        return event->data != nullptr;
    }
    // The entry keeps its pointer but no longer owns the block; bytes remains the source for later
    // copies.
    entry.handedOut = true;
    return true;
}
