/*
 * Lets tests drive TMIDITransport without a device and see what it delivers. Chunks enter in two
 * ways: feed assembles one at once on the calling thread, while inject queues it and sets the
 * input event, upon which a running push thread calls read without bytes to empty the queue.
 * Recorder stands at the far end and keeps a copy of each delivery under its own lock, so a test
 * may wait for deliveries made on another thread. FixedPortAccessor supplies the port maps for
 * listings and lookups.
 */
#pragma once
// A transport over an in-memory input, and an observer that records what reaches it.
#include "transport/midiportaccessor.h"
#include "transport/miditransport.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <ostream>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct Delivery {
    Bytes bytes;
    bool first;
    bool second;
    bool operator==(const Delivery& other) const
    {
        return bytes == other.bytes && first == other.first && second == other.second;
    }
};

inline void PrintTo(const Delivery& d, std::ostream* os)
{
    *os << "{";
    // Cast to int, because a uint8_t would be printed as a character.
    for (uint8_t byte : d.bytes)
        *os << std::hex << int(byte) << " ";
    *os << (d.first ? "first" : "-") << (d.second ? " second" : "") << "}";
}

class Recorder : public TMIDIReaderRefConInterface {
public:
    int read(int length, const void* data, bool first, bool second) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The bytes are copied, since the test looks at them after this call has returned.
            m_seen.push_back({Bytes(bytes, bytes + length), first, second});
        }
        m_changed.notify_all();
        return length;
    }

    // Returns a copy, so the push thread can go on adding while the test compares.
    std::vector<Delivery> seen() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

    // Deliveries made before the call count too. It answers false after ten seconds, and true does
    // not mean that no more will follow.
    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_seen.size() >= count; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Delivery> m_seen;
};

class TestTransport : public TMIDITransport {
public:
    explicit TestTransport(IMIDIPortAccessor* accessor = nullptr)
        : TMIDITransport(accessor)
    {
    }
    // Stopping has to happen here, while the queue, its mutex and this class's read() still exist.
    ~TestTransport() override { stopPusherThread(); }

    int numberOfInputs() const override { return 0; }
    int numberOfOutputs() const override { return 0; }
    QUuid getInpPortDescriptor(int) const override { return {}; }
    QUuid getOutPortDescriptor(int) const override { return {}; }
    void* openInput(int) override { return nullptr; }
    int closeInput() override { return -1; }
    void* openOutput(int) override { return nullptr; }
    int closeOutput() override { return -1; }
    bool outputData(int, const void*) override { return false; }

    using TMIDITransport::startPusherThread;
    using TMIDITransport::stopPusherThread;

    // The qualified call goes past the override below, so an empty chunk is not mistaken for a
    // request to drain the queue.
    int feed(const Bytes& chunk, bool first) { return TMIDITransport::read(int(chunk.size()), chunk.data(), first, false); }

    // As a driver's callback would: queue the chunk and wake the push thread.
    void inject(const Bytes& chunk)
    {
        {
            std::lock_guard<std::mutex> lock(m_inputMutex);
            m_input.push_back(chunk);
        }
        // Set after queuing; the other way round, the thread could find the queue empty and sleep
        // with the chunk left in it.
        SetEvent(inputEvent());
    }

protected:
    int read(int length, const void* data, bool first, bool second) override
    {
        if (length > 0)
            return TMIDITransport::read(length, data, first, second);
        // Runs until the queue is empty, because an event keeps no count: several chunks may be
        // behind one wake-up.
        for (;;) {
            Bytes chunk;
            {
                // Held only while taking a chunk, so an observer called from the assembly below
                // could inject more without deadlock.
                std::lock_guard<std::mutex> lock(m_inputMutex);
                if (m_input.empty())
                    return 0;
                chunk = std::move(m_input.front());
                m_input.pop_front();
            }
            TMIDITransport::read(int(chunk.size()), chunk.data(), true, false);
        }
    }

private:
    std::mutex m_inputMutex;
    std::deque<Bytes> m_input;
};

// An accessor over two fixed maps.
class FixedPortAccessor : public IMIDIPortAccessor {
public:
    // A negative count means the size of the map asked for; any other value is reported as it is.
    FixedPortAccessor(TSystemMIDIMap inputs, TSystemMIDIMap outputs, int reportedCount = -1)
        : m_inputs(std::move(inputs))
        , m_outputs(std::move(outputs))
        , m_reportedCount(reportedCount)
    {
    }
    virtual ~FixedPortAccessor() = default;
    // Does nothing, so an accessor can live on a test's stack.
    void Release() override {}
    QUuid portIdentity(const QString&, bool) override { return {}; }
    QString portName(const QUuid&) override { return {}; }
    int numberOfPlugs(bool output) override { return m_reportedCount >= 0 ? m_reportedCount : plugs(output).size(); }
    const TSystemMIDIMap& plugs(bool output) override { return output ? m_outputs : m_inputs; }

private:
    TSystemMIDIMap m_inputs;
    TSystemMIDIMap m_outputs;
    int m_reportedCount;
};
