/*
 * Carries recall progress from the callbacks to waiting host threads through one mutex-guarded
 * state and a condition variable.
 */
#include "host/hostrecallprogress.h"

void HostRecallProgress::Progress(int32_t, int32_t done, int32_t total, const char16_t* text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state.done = done;
        m_state.total = total;
        m_state.text = text ? QString::fromUtf16(text) : QString();
        // A total of 0 does not finish the recall, while 5 of 5 does. The flag is never cleared
        // here, so without a reset the next waitFinished would return at once.
        if (total > 0 && done >= total)
            m_state.finished = true;
    }
    m_changed.notify_all();
}

void HostRecallProgress::Error(int32_t, int32_t code)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state.error = code;
        m_state.finished = true;
    }
    m_changed.notify_all();
}

HostRecallProgress::State HostRecallProgress::state() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

void HostRecallProgress::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = State();
}

bool HostRecallProgress::waitFinished(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_state.finished; });
}
