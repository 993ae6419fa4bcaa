#pragma once
// The host's own thread, from which it makes every call into the editor, one job at a time.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class HostThread {
public:
    HostThread();
    // Runs the jobs already posted, then ends.
    ~HostThread();

    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    void post(std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};
