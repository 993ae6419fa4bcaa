#pragma once
// Hands incoming MIDI to the plug-ins' event filters, one batch of its own per filter.
#include "host/hostinterfaces.h"
#include "host/midieventcodec.h"

#include <atomic>
#include <mutex>
#include <vector>

class HostEventRouter {
public:
    HostEventRouter() = default;
    ~HostEventRouter();

    HostEventRouter(const HostEventRouter&) = delete;
    HostEventRouter& operator=(const HostEventRouter&) = delete;

    // Keeps a reference to a filter that takes MIDI (CheckEventMask); its answer otherwise.
    HRESULT add(IHXEventFilter* filter);
    // S_FALSE when the filter was not added.
    HRESULT remove(IHXEventFilter* filter);
    // Calls every filter outside the lock, on the calling thread.
    void deliver(const std::vector<HostInputEvent>& events);

private:
    std::mutex m_mutex;
    std::vector<IHXEventFilter*> m_filters;
    std::atomic<uint64_t> m_batches{0};
};
