// The memory API's share of one edit: MAPI_setValue to the message at the port and the
// callbacks of the address's notifiers, and binding a mixer-sized tree with
// MAPI_applyLayer. The message itself takes 3.2 ms on a MIDI cable; "cable_share_pct" is
// the time per edit as a percentage of that, and should stay under 0.1.
#include "bench/common/countingport.h"
#include "console/api/terlaimemapi.h"
#include "memapi/memproxy.h"
#include "memapi/simplenotifier.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double kCableSeconds = 3.2e-3;

class Receiver : public QObject {
    Q_OBJECT
public:
    int64_t calls = 0;
public slots:
    void changed(int) { ++calls; }
};

class TreeProxy : public QObject, public TMemProxy {
public:
    TreeProxy(QObject* parent, const char* name) : QObject(parent) { setNamedAddress(QString::fromLatin1(name)); }
    ~TreeProxy() override { leaveMemAPI(); }
};

// The application on the benchmark's thread, its GUI thread.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "memapi_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

struct ApiRelease {
    void operator()(TerlaIMemAPI* api) const { api->Release(); }
};
using Api = std::unique_ptr<TerlaIMemAPI, ApiRelease>;

void ReportCableShare(benchmark::State& state)
{
    state.counters["cable_ms"] = kCableSeconds * 1000;
    // A rate of edits per second, inverted: seconds per edit, scaled to the cable's time.
    state.counters["cable_share_pct"] = benchmark::Counter(double(state.iterations()) * kCableSeconds / 100,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SetValueToPortAndNotifiers(benchmark::State& state)
{
    EnsureApplication();
    Api api(new TerlaIMemAPI());
    CountingPort port;
    api->MAPI_setPortAccessor(&port, nullptr, 0, nullptr);
    Receiver receiver;
    for (int64_t n = 0; n < state.range(0); ++n) {
        CSimpleNotifier* notifier = nullptr;
        CSimpleNotifier::Create(api.get(), &receiver, "FEkMixPart/kPartVolume", 1, SLOT(changed(int)), notifier);
    }
    const int32_t flags = api->MAPI_writeFlags(nullptr);
    int value = 90;
    for (auto _ : state) {
        value = value == 90 ? 91 : 90;
        benchmark::DoNotOptimize(api->MAPI_setValue(0x37, 0x0D, 1, value, flags, 1));
    }
    state.counters["messages_per_edit"] = double(port.messages) / double(state.iterations());
    state.counters["callbacks_per_edit"] = double(receiver.calls) / double(state.iterations());
    ReportCableShare(state);
}
BENCHMARK(BM_SetValueToPortAndNotifiers)->Arg(1)->Arg(16)->Arg(200)->Unit(benchmark::kMicrosecond);

const char* const kStripNames[] = {
    "FEkMixPart/kPartVolume",       "FEkMixPart/kPartPan",         "FEkMixPart/kPartRevSend",
    "FEkMixPart/kPartChoSend",      "FEkMixPart/kPartDryLevel",    "FEkMixPart/kPartBankSelMSB",
    "FEkMixPart/kPartBankSelLSB",   "FEkMixPart/kPartPrgNo",       "FEkMixPart/kPartRcvCh",
    "FEkMixPart/kPartNoteShift",    "FEkEditorSwitches/kPartMute", "FEkEditorSwitches/kPartSolo",
    "FEkEditorSwitches/kPartVolSw",
};

void BM_ApplyLayerOverTheMixerTree(benchmark::State& state)
{
    EnsureApplication();
    Api api(new TerlaIMemAPI());
    QObject root;
    std::vector<QObject*> strips;
    for (int part = 0; part < 16; ++part) {
        strips.push_back(new QObject(&root));
        for (const char* name : kStripNames)
            new TreeProxy(strips.back(), name);
    }
    auto* master = new QObject(&root);
    new TreeProxy(master, "00kCommon/kCommMasterVol");
    new TreeProxy(master, "FCkCommonReverb/kRevReturn");
    new TreeProxy(master, "FCkCommonChorus/kChoReturn");
    for (auto _ : state) {
        for (int part = 0; part < 16; ++part)
            api->MAPI_applyLayer(strips[part], part);
        api->MAPI_applyLayer(master, 0);
    }
    state.counters["proxies"] = 16 * std::size(kStripNames) + 3;
}
BENCHMARK(BM_ApplyLayerOverTheMixerTree)->Unit(benchmark::kMicrosecond);

} // namespace

#include "memapi_bench.moc"
