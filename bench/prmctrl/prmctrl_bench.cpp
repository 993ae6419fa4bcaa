// One parameter edit, from the device memory's write to the message handed to the port,
// over every parameter of one part of the shipped multi map. The time per iteration is
// the time per edit; a MIDI cable takes about 3 ms for the message itself.
#include "console/memory/synthmemory.h"
#include "bench/common/countingport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Edit {
    uint8_t address[3];
    int low;
    int high;
};

// Every parameter of part 0 of the part block, with its range.
std::vector<Edit> PartEdits(CSynthMemory& memory)
{
    std::vector<Edit> edits;
    CPrmCtrl& multi = *memory.MultiMap();
    for (int b = 0; b < multi.GetBlockCount(); ++b) {
        const BLK* blk = multi.EditorBlk().Block(b);
        if (!blk || blk->Name != "MixPart")
            continue;
        for (int n = 0; n < int(blk->params.size()); ++n) {
            Edit edit;
            if (!multi.GetParamAddress(b, n, edit.address))
                continue;
            edit.low = memory.GetMinValue(edit.address[0], edit.address[1], edit.address[2]);
            edit.high = memory.GetMaxValue(edit.address[0], edit.address[1], edit.address[2]);
            edits.push_back(edit);
        }
    }
    return edits;
}

void BM_ParameterEditToPort(benchmark::State& state)
{
    CSynthMemory memory(nullptr);
    if (!memory.MultiMap()) {
        state.SkipWithError("the shipped multi map does not load");
        return;
    }
    CountingPort port;
    memory.MultiMap()->SetMidiPort(&port, 0);
    const std::vector<Edit> edits = PartEdits(memory);
    if (edits.empty()) {
        state.SkipWithError("no part parameters");
        return;
    }
    size_t i = 0;
    bool high = false;
    for (auto _ : state) {
        const Edit& edit = edits[i];
        benchmark::DoNotOptimize(
            memory.SetValue(edit.address[0], edit.address[1], edit.address[2], high ? edit.high : edit.low));
        if (++i == edits.size()) {
            i = 0;
            high = !high;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["parameters"] = double(edits.size());
    state.counters["messages_per_edit"] = double(port.messages) / double(state.iterations());
}
BENCHMARK(BM_ParameterEditToPort)->Unit(benchmark::kMicrosecond);

}  // namespace
