// A full surface refresh on the shipped multi map and surface file: the initial message,
// the LEDs, both display lines and the nine faders. Beside the time it takes, the bytes
// it hands to the surface port and their time on a MIDI cable (10 bits a byte at 31250
// baud: 0.32 ms a byte).
#include "bench/common/countingport.h"
#include "console/definitions/mappaths.h"
#include "console/map/prmctrl.h"
#include "console/surface/remotectrlmng.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kWireMsPerByte = 10.0 * 1000.0 / 31250.0;

void BM_FullSurfaceRefresh(benchmark::State& state)
{
    CPrmCtrl map;
    if (!map.OpenDefinition(CPrmCtrl::kMultiMode)) {
        state.SkipWithError("the shipped multi map does not load");
        return;
    }
    auto owned = std::make_unique<CRemoteCtrlMng>();
    CRemoteCtrlMng* surface = owned.get();
    map.SetSurface(std::move(owned));
    if (!surface->SetupRemote(map, 1, SurfaceFolder())) {
        state.SkipWithError("the shipped surface file does not load");
        return;
    }
    CountingPort port;
    map.SetMidiPort(&port, 1);
    port.messages = port.bytes = 0;
    for (auto _ : state)
        surface->RefreshSurface(kSurfaceRefreshAll);
    const double refreshes = double(state.iterations());
    const double bytes = double(port.bytes) / refreshes;
    state.counters["messages"] = double(port.messages) / refreshes;
    state.counters["bytes"] = bytes;
    state.counters["wire_ms"] = bytes * kWireMsPerByte;
}
BENCHMARK(BM_FullSurfaceRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
