// The part-detail window on the shipped definitions: building it, as the shell opens it,
// with its context. Times in milliseconds.
#include "addons/partdetail/partdetailaddon.h"
#include "bench/common/offscreenapplication.h"
#include "console/api/terlaimemapi.h"
#include "widgets/editorextensions.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BuildPartDetailWithContext(benchmark::State& state)
{
    offscreenApplication();
    static TerlaIMemAPI* api = new TerlaIMemAPI();
    auto* addOn = new PartDetailAddOn;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(addOn->CreateFeature(3, nullptr));
        addOn->QueryExtension(window.get(), nullptr)->SetContext(api);
        benchmark::DoNotOptimize(window.get());
    }
    addOn->Release();
}
BENCHMARK(BuildPartDetailWithContext)->Unit(benchmark::kMillisecond);

} // namespace
