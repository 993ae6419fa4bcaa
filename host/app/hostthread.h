#pragma once
// The host's own thread, from which it makes every call into the editor, one job at a time.
#include <functional>
#include <memory>

class QThread;

class HostThread {
public:
    // How long the end waits for the jobs still posted: beyond the editor's final release,
    // which itself waits at most 4 s for its teardown.
    static constexpr int EndLimitMs = 20000;

    explicit HostThread(int endLimitMs = EndLimitMs);
    // Runs the jobs already posted, then ends; a thread still busy at the limit is reported
    // and left to end on its own.
    ~HostThread();

    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    void post(std::function<void()> job);

private:
    struct Queue;

    // Shared with the thread, which may outlive this object past the limit.
    std::shared_ptr<Queue> m_queue;
    int m_endLimitMs;
    QThread* m_thread;
};
