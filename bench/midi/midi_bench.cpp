// MIDI throughput over the loopback driver, as bytes per second and as a multiple of the
// MIDI cable's 3,125 bytes per second: from the input callback to the assembled message,
// and from outputData to the simulated device.
#include "transport/tests/heldwinmidi.h"

#include "simdevice/racksysex.h"
#include "simdevice/simulatedrack.h"
#include "simdevice/simulatedrackonloopback.h"

#include "platform/midiloopback.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr double CableBytesPerSecond = 3125.0;

void countBytes(benchmark::State& state, int64_t bytes)
{
    // Both figures are divided by the elapsed time: 3,125,000 bytes in one second show as 1000
    // times the cable.
    state.SetBytesProcessed(bytes);
    state.counters["xCable"] = benchmark::Counter(double(bytes) / CableBytesPerSecond, benchmark::Counter::kIsRate);
}

// Stands in for the message's final consumer. The total is atomic, so it can be raised on one
// thread and read on another.
class ByteCounter : public TMIDIReaderRefConInterface {
public:
    int read(int length, const void*, bool, bool) override
    {
        bytes.fetch_add(length);
        return length;
    }
    std::atomic<int64_t> bytes{0};
};

QByteArray dumpOf(int dataBytes)
{
    // The argument is the payload size, not the length of the finished message. The filler 0x40 is
    // below 0x80, as data bytes inside a system exclusive message must be.
    return RackSysEx::dump(0, 0x37, 0x01, 0x00, QByteArray(dataBytes, 0x40));
}

void InputToAssembly(benchmark::State& state)
{
    setenv("TERLA_MIDI_DRIVER", "loopback", 1);
    midiLoopback().reset();
    auto* midi = new HeldWinMIDI;
    ByteCounter counter;
    midi->registerMIDIobserver(&counter);
    if (!midi->openInput(1)) {
        state.SkipWithError("no loopback input");
        return;
    }
    const QByteArray message = dumpOf(int(state.range(0)));
    constexpr int Burst = 32; // fits the input buffers without a drain in between
    for (auto _ : state) {
        for (int i = 0; i < Burst; ++i)
            midiLoopback().injectLong(0, message);
        // Ends each burst before the next begins, so no more than 32 messages are under way at
        // once.
        midi->sync();
    }
    // Uses the bytes that reached the observer, not those injected, so a lost message lowers the
    // result.
    countBytes(state, counter.bytes.load());
    // Comes while the counter, a local that is still registered as observer, is alive.
    midi->Release();
}
BENCHMARK(InputToAssembly)->Arg(64)->Arg(1024)->UseRealTime();

void OutputToSimulatedRack(benchmark::State& state)
{
    setenv("TERLA_MIDI_DRIVER", "loopback", 1);
    midiLoopback().reset();
    SimulatedRack rack;
    // Declared after the rack it refers to, and therefore destroyed before it.
    SimulatedRackOnLoopback attached(rack, midiLoopback(), 0);
    auto* midi = new HeldWinMIDI;
    if (!midi->openOutput(1)) {
        state.SkipWithError("no loopback output");
        return;
    }
    const QByteArray message = dumpOf(int(state.range(0)));
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!midi->outputData(int(message.size()), message.constData()))
            state.SkipWithError("not sent");
        bytes += message.size();
    }
    countBytes(state, bytes);
    // Done after the loop, so its cost stays out of the measured time.
    midiLoopback().takeSent(0);
    midi->Release();
}
BENCHMARK(OutputToSimulatedRack)->Arg(64)->UseRealTime();

} // namespace
