#pragma once
// The host's end of a recall: keeps the latest progress and error, and lets a host thread
// wait until the recall has finished.
#include "terla_host_export.h"

#include "host/hostinterfaces.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>

class TERLA_HOST_EXPORT HostRecallProgress final : public IHXRecallProgress {
public:
    struct State {
        int32_t done = 0;
        int32_t total = 0;
        QString text;
        int32_t error = 0; // 0: none
        bool finished = false;
    };

    HostRecallProgress() = default;
    ~HostRecallProgress() = default;

    void Progress(int32_t device, int32_t done, int32_t total, const char16_t* text) override;
    void Error(int32_t device, int32_t code) override;

    State state() const;
    // Back to the start, before the next recall.
    void reset();
    // True when the recall finished (done reached total, or an error) within the time.
    bool waitFinished(std::chrono::milliseconds limit) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    State m_state;
};
