/*
 * Keeps referenced filters and passes each delivery to them in the order they were added.
 * CheckEventMask, FilterEvents and Release are called outside the lock, so a filter can call add
 * or remove from within them without a deadlock.
 */
#include "host/hosteventrouter.h"

#include "host/hosteventbatch.h"

#include <algorithm>

HostEventRouter::~HostEventRouter()
{
    for (IHXEventFilter* filter : m_filters)
        filter->Release();
}

HRESULT HostEventRouter::add(IHXEventFilter* filter)
{
    if (!filter)
        return E_POINTER;
    const HRESULT takesMidi = filter->CheckEventMask(HostEventClassMidi);
    if (FAILED(takesMidi))
        return takesMidi;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_filters.begin(), m_filters.end(), filter) != m_filters.end())
        return S_FALSE;
    filter->AddRef();
    m_filters.push_back(filter);
    return S_OK;
}

HRESULT HostEventRouter::remove(IHXEventFilter* filter)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find(m_filters.begin(), m_filters.end(), filter);
        if (found == m_filters.end())
            return S_FALSE;
        m_filters.erase(found);
    }
    filter->Release();
    return S_OK;
}

void HostEventRouter::deliver(const std::vector<HostInputEvent>& events)
{
    if (events.empty())
        return;
    std::vector<IHXEventFilter*> filters;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        filters = m_filters;
        // These references keep a filter alive if remove runs meanwhile; it still gets this batch.
        for (IHXEventFilter* filter : filters)
            filter->AddRef();
    }
    for (IHXEventFilter* filter : filters) {
        // A fetch changes who owns the batch's blocks, so filters do not share one.
        HostEventBatch* batch = HostEventBatch::create(events);
        ULONG count = 0;
        batch->GetEventCount(&count);
        HostBatchInfo info{};
        info.size = sizeof(info);
        info.eventCount = count;
        // The count runs across filters: two filters get 1 and 2 from the first delivery, 3 and 4
        // from the second.
        info.batchNumber = ++m_batches;
        info.flags = HostCapMidiInput;
        filter->FilterEvents(batch, &info);
        batch->Release();
        filter->Release();
    }
}
