// The event filter on host batches of 1, 64 and 1024 events, short messages and system
// exclusive, from the batch to the memory API's input.
#include "host/hosteventbatch.h"
#include "host/midieventcodec.h"
#include "shell/compihxeventfilter.h"
#include "shell/tests/testhost.h"
#include "shell/tinputoutput.h"

#include <benchmark/benchmark.h>

namespace {

// Accepts each input and does nothing more, so the measured path ends at the memory API's
// boundary.
class CountingMemAPI : public TestMemAPI {
public:
    HRESULT MAPI_portInput(int32_t, const void*, int32_t, bool, bool) override
    {
        ++inputs;
        return S_OK;
    }
    int64_t inputs = 0;
};

struct Routing {
    Routing()
    {
        // The API that came with the root is released before the counting one takes its place.
        // This precedes the ports, which are bound to the new one.
        root.api->Release();
        api = new CountingMemAPI;
        root.api = api;
        for (int channel = 0; channel < 2; ++channel) {
            ports[channel] = std::make_unique<TInputOutput>(&root, root.host->eventSink(), channel);
            ports[channel]->bindMemAPI(api);
            const QUuid chosen[2] = {TestRoot::port(false, "In A"), TestRoot::port(true, "Out A")};
            ports[channel]->selectPorts(chosen, channel);
        }
        ports[1]->setChannelInput(true);
        filter.setPorts({ports[0].get(), ports[1].get()});
    }
    // Stays ahead of the filter, whose initializer takes the root's address: members are built in
    // the order of declaration.
    TestRoot root;
    CountingMemAPI* api = nullptr;
    CompIHXEventFilter filter {nullptr, &root};
    std::unique_ptr<TInputOutput> ports[2];
};

// Built on the first call and shared by all runs, so the set-up happens once, outside the timed
// loops, and port state carries over from run to run.
Routing& routing()
{
    static Routing shared;
    return shared;
}

void filterBatches(benchmark::State& state, const QByteArray& message)
{
    Routing& route = routing();
    QByteArray bytes;
    for (int64_t i = 0; i < state.range(0); ++i)
        bytes += message;
    // Converted once before the loop: 64 copies of a three-byte message make 192 bytes, all passed
    // in one call.
    const std::vector<HostInputEvent> events = HostEventsFromMidi(bytes, 1);
    HostBatchInfo info {sizeof(HostBatchInfo), 0, 1, 0, HostCapMidiInput, {}};
    for (auto _ : state) {
        state.PauseTiming();
        // Each round filters a new batch. It is created and released with the clock stopped,
        // leaving only FilterEvents in the time.
        HostEventBatch* batch = HostEventBatch::create(events);
        state.ResumeTiming();
        route.filter.FilterEvents(batch, &info);
        state.PauseTiming();
        batch->Release();
        state.ResumeTiming();
    }
    // Items are events, not batches: 100 rounds of 1024 count as 102,400, which makes the batch
    // sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ShortMessages(benchmark::State& state)
{
    filterBatches(state, QByteArray::fromHex("B00740"));
}

void SystemExclusive(benchmark::State& state)
{
    filterBatches(state, QByteArray::fromHex("F07D105A37010D6457F7"));
}

BENCHMARK(ShortMessages)->Arg(1)->Arg(64)->Arg(1024);
BENCHMARK(SystemExclusive)->Arg(1)->Arg(64)->Arg(1024);

} // namespace
