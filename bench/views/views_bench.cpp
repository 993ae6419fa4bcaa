// The mixer view on the shipped definitions: building it with its context, and a full
// refresh of all its controls after a notify-all. Times in milliseconds.
#include "addons/mixer/layerieditorextensions.h"
#include "bench/common/offscreenapplication.h"
#include "console/api/terlaimemapi.h"

#include <benchmark/benchmark.h>

namespace {

TerlaIMemAPI& memoryApi()
{
    static TerlaIMemAPI* api = new TerlaIMemAPI();
    return *api;
}

void BuildMixerWithContext(benchmark::State& state)
{
    offscreenApplication();
    TerlaIMemAPI& api = memoryApi();
    for (auto _ : state) {
        LayerIEditorExtensions view(nullptr, "Channels", nullptr, nullptr);
        view.SetContext(&api);
        benchmark::DoNotOptimize(view.controlAt(0x37, 2, 0x0E));
    }
}
BENCHMARK(BuildMixerWithContext)->Unit(benchmark::kMillisecond);

void RefreshMixerAfterNotifyAll(benchmark::State& state)
{
    offscreenApplication();
    TerlaIMemAPI& api = memoryApi();
    LayerIEditorExtensions view(nullptr, "Channels", nullptr, nullptr);
    view.SetContext(&api);
    for (auto _ : state) {
        api.notifyAll();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(RefreshMixerAfterNotifyAll)->Unit(benchmark::kMillisecond);

} // namespace
