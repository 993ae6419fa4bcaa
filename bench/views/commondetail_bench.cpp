// The common-detail view on the shipped definitions: building it with its context, and the
// renaming of the effect parameters after a change of the reverb type. Times in milliseconds.
#include "addons/commondetail/commondetailieditorextensions.h"
#include "bench/common/offscreenapplication.h"
#include "console/api/terlaimemapi.h"

#include <QCoreApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

constexpr int Common = 0x36;
constexpr int ReverbInstance = 1;
constexpr int ReverbType = 0x00;
constexpr int Hall1 = 1;
constexpr int Spring = 8;

TerlaIMemAPI& memoryApi()
{
    static TerlaIMemAPI* api = new TerlaIMemAPI();
    return *api;
}

void BuildCommonDetailWithContext(benchmark::State& state)
{
    offscreenApplication();
    TerlaIMemAPI& api = memoryApi();
    for (auto _ : state) {
        CommonDetailIEditorExtensions view(nullptr, nullptr, {}, QStringLiteral("Common Detail"), nullptr);
        view.SetContext(&api);
        benchmark::DoNotOptimize(view.controlAt(Common, ReverbInstance, 0x22));
    }
}
BENCHMARK(BuildCommonDetailWithContext)->Unit(benchmark::kMillisecond);

// Each round switches the reverb between a hall and the spring, whose parameters differ,
// and lets the view rename and hide its parameters.
void RelabelAfterReverbTypeChange(benchmark::State& state)
{
    offscreenApplication();
    TerlaIMemAPI& api = memoryApi();
    CommonDetailIEditorExtensions view(nullptr, nullptr, {}, QStringLiteral("Common Detail"), nullptr);
    view.SetContext(&api);
    const int flags = api.MAPI_writeFlags(nullptr);
    int type = Hall1;
    for (auto _ : state) {
        type = type == Hall1 ? Spring : Hall1;
        api.MAPI_setValue(Common, ReverbType, ReverbInstance, type, flags, 1);
        QCoreApplication::processEvents();
    }
    // The last change must have renamed the third parameter: "Size" under the spring.
    auto* third = view.pageFrame(1)->findChild<QLabel*>(QStringLiteral("FCkCommonReverb/kRevParam3"));
    const QString expected = type == Spring ? QStringLiteral("Size") : QStringLiteral("Pre Delay");
    if (!third || third->text() != expected)
        state.SkipWithError("the parameters were not renamed");
    api.MAPI_setValue(Common, ReverbType, ReverbInstance, Hall1, flags, 1);
}
BENCHMARK(RelabelAfterReverbTypeChange)->Unit(benchmark::kMillisecond);

} // namespace
