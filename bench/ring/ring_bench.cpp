// Bytes carried from one writer thread to one reader thread: the lock-free ring against a
// mutex-guarded queue of the same capacity. Both move the same bytes in the same chunks.
#include "utilities/circularbuffer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The transport's ring size; each round carries BytesPerRound bytes.
constexpr int32_t Capacity = 0x80000;
// 16,777,216 bytes, 32 times the capacity, so the writer cannot park a whole round in the channel
// and must keep pace with the reader.
constexpr int64_t BytesPerRound = 16 << 20;

class LockedQueue {
public:
    int32_t write(const unsigned char* source, int32_t length)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stores what fits and returns that count, 0 when full. With chunks of 64 or 4096, which
        // divide the capacity, a write is stored whole or not at all.
        const int32_t count = std::min<int32_t>(length, Capacity - static_cast<int32_t>(m_bytes.size()));
        m_bytes.insert(m_bytes.end(), source, source + count);
        return count;
    }
    int32_t read(unsigned char* destination, int32_t length)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Never waits for data: an empty queue gives 0 and leaves the destination untouched.
        const int32_t count = std::min<int32_t>(length, static_cast<int32_t>(m_bytes.size()));
        std::copy_n(m_bytes.begin(), count, destination);
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + count);
        return count;
    }

private:
    std::mutex m_mutex;
    std::deque<unsigned char> m_bytes;
};

template <typename Channel>
void carry(Channel& channel, int32_t chunk)
{
    std::thread writer([&] {
        std::vector<unsigned char> bytes(chunk);
        for (int32_t i = 0; i < chunk; ++i)
            bytes[i] = static_cast<unsigned char>(i);
        // Progress counts stored bytes only. A full channel stores 0, and the writer yields and
        // offers the chunk again.
        for (int64_t sent = 0; sent < BytesPerRound;) {
            const int32_t stored = channel.write(bytes.data(), chunk);
            if (stored == 0)
                std::this_thread::yield();
            sent += stored;
        }
    });
    std::vector<unsigned char> in(chunk);
    uint64_t sum = 0;
    for (int64_t received = 0; received < BytesPerRound;) {
        const int32_t got = channel.read(in.data(), chunk);
        if (got == 0)
            std::this_thread::yield();
        // Touches the last byte of each chunk so that the data is really read. The test for 0
        // keeps the index from becoming -1.
        sum += got ? in[got - 1] : 0;
        received += got;
    }
    // The writer holds references to the channel and the chunk size, so it must end before this
    // function returns.
    writer.join();
    benchmark::DoNotOptimize(sum);
}

void Ring(benchmark::State& state)
{
    const auto chunk = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // A new ring each round starts empty. Its construction and the start of the writer thread
        // are part of the measured time.
        CircularBuffer ring(Capacity);
        carry(ring, chunk);
    }
    state.SetBytesProcessed(state.iterations() * BytesPerRound);
}

void MutexQueue(benchmark::State& state)
{
    const auto chunk = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        LockedQueue queue;
        carry(queue, chunk);
    }
    state.SetBytesProcessed(state.iterations() * BytesPerRound);
}

// Wall time is used because the work is spread over two threads, and the default CPU time covers
// only the benchmark's own.
BENCHMARK(Ring)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MutexQueue)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
