#pragma once
// A worker thread's wait for its next piece of work. The wait looks again at least every
// lookMs, so that no missed wake-up can keep work waiting without end; work that only such
// a look finds is reported under the waiter's name.
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>

constexpr int WorkLookMs = 1000;

// Returns with the lock held once ready() holds; ready() is called with the lock held.
template <class Ready>
void WaitForWork(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, const char* who, Ready ready,
                 int lookMs = WorkLookMs)
{
    while (!ready()) {
        if (wake.wait_for(lock, std::chrono::milliseconds(lookMs)) == std::cv_status::timeout && ready())
            qWarning("%s: work waited %d ms for a wake-up that did not come", who, lookMs);
    }
}
