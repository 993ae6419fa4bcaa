#pragma once
// The host's MIDI input reaches the editor here: each batch is routed, under the memory
// API's lock, to the port objects whose input port the events came from.
#include "host/hostinterfaces.h"
#include "shell/aggregatedobject.h"

#include <atomic>
#include <vector>

class IMemAPI;
class IShellRoot;
class TInputOutput;

class CompIHXEventFilter : public TAggregatedObject<IHXEventFilter> {
public:
    CompIHXEventFilter(IUnknown* outer, IShellRoot* root);
    ~CompIHXEventFilter() override;

    HRESULT FilterEvents(IHXEventBatch* events, const void* batchInfo) override;
    HRESULT GetEventCaps(int32_t* a, int32_t* b, int32_t* c) override;
    HRESULT CheckEventMask(int32_t flags) override;

    // The port objects to route to, by channel; not owned. Call it holding the memory API's
    // lock (or before there is one), which every batch is routed under.
    void setPorts(const std::vector<TInputOutput*>& ports);

private:
    IMemAPI* memoryApi();
    void route(IHXEventBatch* events);
    void deliver(const HostMidiEvent& event);

    IShellRoot* m_root;
    std::atomic<IMemAPI*> m_api {nullptr};
    std::vector<TInputOutput*> m_ports;
};
