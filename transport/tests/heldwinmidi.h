#pragma once
// A back end whose drain a test can hold, skip and wait for.
#include "transport/tests/testtransport.h"
#include "transport/winmidi.h"

#include <atomic>

class HeldWinMIDI : public TWinMIDI {
public:
    explicit HeldWinMIDI(int blocks = -1) : TWinMIDI(nullptr, blocks) {}

    using TWinMIDI::setOutputHeaderWait;

    // While closed, a drain waits at its start.
    void setGate(bool open)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = open;
        }
        m_changed.notify_all();
    }
    // While set, a drain leaves the ring as it is.
    void setSkip(bool skip) { m_skip.store(skip); }

    // Waits until a drain that began after this call has finished.
    bool sync()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int target = m_started + 1;
        SetEvent(inputEvent());
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_finished >= target; });
    }

    // The number of the drain that is running, from 1.
    int drainNumber()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_started;
    }

protected:
    int read(int length, const void* data, bool first, bool second) override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_started;
            m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
        }
        if (!m_skip.load())
            TWinMIDI::read(length, data, first, second);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_finished;
        }
        m_changed.notify_all();
        return 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    std::atomic<bool> m_skip{false};
    int m_started = 0;
    int m_finished = 0;
};
