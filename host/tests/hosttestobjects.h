#pragma once
// Plug-in-side objects that the host calls in the tests: a notification sink and an event
// filter that walks batches as a plug-in does.
#include "host/hostinterfaces.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// How long a test waits for what another thread does; long, so that a loaded machine passes.
constexpr auto HostTestPatience = std::chrono::seconds(20);

class TestNotificationSink final : public IHXNotificationSink {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IHXNotificationSink) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IHXNotificationSink*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT OnHostNotification(const GUID* id) override
    {
        received.push_back(*id);
        return S_OK;
    }
    ~TestNotificationSink() override = default;

    std::atomic<ULONG> references{1};
    std::vector<GUID> received;
};

// What a filter saw of one event.
struct SeenEvent {
    uint32_t type;
    int32_t port;
    uint32_t channel;
    QByteArray bytes; // system exclusive: the block; channel message: the four data bytes
};

class TestEventFilter final : public IHXEventFilter {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IHXEventFilter) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IHXEventFilter*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        std::lock_guard<std::mutex> lock(mutex);
        releasedOn = std::this_thread::get_id();
        changed.notify_all();
        return left;
    }

    // Walks the batch as a plug-in does and takes every data block it is handed.
    HRESULT FilterEvents(IHXEventBatch* events, const void* batchInfo) override
    {
        const auto* info = static_cast<const HostBatchInfo*>(batchInfo);
        std::vector<SeenEvent> batch;
        BOOL found = FALSE;
        HostMidiEvent event;
        ULONG position = 0;
        HRESULT result = events->GetFirstEvent(&found, &event, &position, HostEventMidiTypes);
        while (result == S_OK && found) {
            batch.push_back(see(event));
            if (position == 0)
                break;
            result = events->GetNextEvent(&found, &event, &position, HostEventMidiTypes);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            flags.push_back(info->flags);
            seen.insert(seen.end(), batch.begin(), batch.end());
        }
        changed.notify_all();
        if (afterBatch)
            afterBatch();
        return S_OK;
    }
    HRESULT GetEventCaps(int32_t* a, int32_t* b, int32_t* c) override
    {
        *a = *b = *c = 0;
        return S_OK;
    }
    HRESULT CheckEventMask(int32_t eventClass) override { return (eventClass & acceptedClasses) ? S_OK : E_FAIL; }
    ~TestEventFilter() override = default;

    // True when at least count events arrived within the limit.
    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, HostTestPatience, [&] { return seen.size() >= count; });
    }

    // True when only the test's own reference is left within the limit.
    bool waitReleased()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, HostTestPatience, [&] { return references == 1; });
    }

    std::atomic<ULONG> references{1};
    std::thread::id releasedOn; // the thread of the latest Release
    std::function<void()> afterBatch;
    int32_t acceptedClasses = HostEventClassMidi;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SeenEvent> seen;
    std::vector<uint8_t> flags;

private:
    static SeenEvent see(const HostMidiEvent& event)
    {
        SeenEvent seen{event.type, event.port, event.channel, QByteArray()};
        if (event.type & HostEventDataTypes) {
            seen.bytes = QByteArray(reinterpret_cast<const char*>(event.data), static_cast<qsizetype>(event.length));
            CoTaskMemFree(event.data);
        } else {
            seen.bytes = QByteArray(reinterpret_cast<const char*>(event.bytes), 4);
        }
        return seen;
    }
};

// Ports that the test sets, for the host's port refresh.
#include "host/hostmidibackend.h"

class ScriptedBackend final : public HostMidiBackend {
public:
    QStringList portNames(bool output) const override { return output ? outputs : inputs; }
    bool send(int outputIndex, const QByteArray& message) override
    {
        if (outputIndex < 0 || outputIndex >= outputs.size())
            return false;
        sent.push_back({outputIndex, message});
        return true;
    }
    void setInputHandler(InputHandler handler) override { input = std::move(handler); }

    QStringList inputs;
    QStringList outputs;
    InputHandler input;
    std::vector<std::pair<int, QByteArray>> sent;
};

// The host's own backend over that many loopback pairs, cables as after a reset.
#include "host/hosttransportbackend.h"
#include "platform/midiloopback.h"

#include <memory>

inline std::unique_ptr<HostMidiBackend> loopbackPairs(int pairs)
{
    midiLoopback().reset();
    midiLoopback().setPairCount(pairs);
    return std::make_unique<HostTransportBackend>();
}
