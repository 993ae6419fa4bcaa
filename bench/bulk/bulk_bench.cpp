// The bulk engine against the MIDI cable (31250 baud, 10 bits a byte: 0.32 ms a byte).
// Receiving: a whole multi dump as the device answers a request (header, 22 dumps,
// footer), checked and stored; "share_of_wire_%" is the handling time as a share of the
// dump's own wire time. Sending: a multi built and handed to the port message by message
// (the paced ticks without their waits), with mute and solo after it; "share_of_wire_%"
// is the engine's time beside the wire time those messages take, which is what pacing at
// the device's rate adds to the transfer.
#include "bench/common/countingport.h"
#include "console/map/prmctrl.h"
#include "console/memory/synthmemory.h"
#include "console/messages/midictrl.h"
#include "console/transfers/bulk.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr double kSecondsPerByte = 10.0 / 31250.0;

// Address and size of the 22 multi dumps.
struct Dump {
    uint8_t address[3];
    int size;
};

std::vector<Dump> MultiDumps()
{
    std::vector<Dump> dumps = {{{0x36, 0x00, 0x00}, 81}, {{0x36, 0x01, 0x00}, 36}, {{0x36, 0x02, 0x00}, 37},
                               {{0x36, 0x10, 0x00}, 20}};
    for (uint8_t p = 0; p < 16; ++p)
        dumps.push_back({{0x37, p, 0x00}, 64});
    dumps.push_back({{0x37, 0x60, 0x00}, 64});
    dumps.push_back({{0x37, 0x61, 0x00}, 64});
    return dumps;
}

// The device's answer to the multi request, built with the map's own dump format.
std::vector<QByteArray> MultiAnswer(CPrmCtrl& multi)
{
    CMidiCtrl midi(multi, 0);
    const uint8_t header[3] = {0x0E, 0x7F, 0x00};
    const uint8_t footer[3] = {0x0F, 0x7F, 0x00};
    std::vector<QByteArray> answer = {midi.MakeBulkDump(0, header, nullptr, 0)};
    for (const Dump& d : MultiDumps()) {
        QByteArray data(d.size, '\0');
        for (int i = 0; i < d.size; ++i)
            data[i] = char((i * 3 + d.address[1]) & 0x3F);
        answer.push_back(midi.MakeBulkDump(0, d.address, reinterpret_cast<const uint8_t*>(data.constData()), d.size));
    }
    answer.push_back(midi.MakeBulkDump(0, footer, nullptr, 0));
    return answer;
}

// Measures the loop's own time, so that the share is a plain percentage.
class Stopwatch {
public:
    void Start() { m_start = std::chrono::steady_clock::now(); }
    void Stop() { m_total += std::chrono::steady_clock::now() - m_start; }
    double SharePercent(double wireSecondsPerIteration, int64_t iterations) const
    {
        const double seconds = std::chrono::duration<double>(m_total).count();
        return iterations > 0 ? seconds / (double(iterations) * wireSecondsPerIteration) * 100.0 : 0.0;
    }

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::duration m_total{};
};

void BM_ReceiveMultiDump(benchmark::State& state)
{
    CSynthMemory memory(nullptr, InstallBulkEngine);
    CountingPort port;
    memory.MultiMap()->SetMidiPort(&port, 0);
    const std::vector<QByteArray> answer = MultiAnswer(*memory.MultiMap());
    int64_t bytes = 0;
    for (const QByteArray& m : answer)
        bytes += m.size();
    auto* engine = static_cast<CBulk*>(memory.MultiMap()->BulkEngine());
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        memory.RequestMultiBulk(nullptr);
        for (const QByteArray& m : answer)
            memory.DispatchSysExIn(reinterpret_cast<const uint8_t*>(m.constData()), int(m.size()), false);
        watch.Stop();
        if (engine->GetState() != CBulk::kIdle)
            state.SkipWithError("the multi request did not complete");
    }
    state.counters["wire_ms"] = double(bytes) * kSecondsPerByte * 1000.0;
    state.counters["share_of_wire_%"] = watch.SharePercent(double(bytes) * kSecondsPerByte, state.iterations());
}
BENCHMARK(BM_ReceiveMultiDump)->Unit(benchmark::kMicrosecond);

void BM_TransmitMulti(benchmark::State& state)
{
    CSynthMemory memory(nullptr, InstallBulkEngine);
    CountingPort port;
    memory.MultiMap()->SetMidiPort(&port, 0);
    int64_t bytes = 0;
    int64_t messages = 0;
    Stopwatch watch;
    for (auto _ : state) {
        port.bytes = port.messages = 0;
        watch.Start();
        memory.SendMultiBulk(nullptr);
        while (memory.SendNextBulkMessage()) {
        }
        watch.Stop();
        bytes = port.bytes;
        messages = port.messages;
    }
    state.counters["messages"] = double(messages);
    state.counters["wire_ms"] = double(bytes) * kSecondsPerByte * 1000.0;
    state.counters["share_of_wire_%"] = watch.SharePercent(double(bytes) * kSecondsPerByte, state.iterations());
}
BENCHMARK(BM_TransmitMulti)->Unit(benchmark::kMicrosecond);

}  // namespace
