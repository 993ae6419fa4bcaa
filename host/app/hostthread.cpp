/*
 * Runs posted jobs one after another, in the order of posting, on a single worker thread. Callers
 * and the worker meet only in the queue, whose mutex guards both the jobs and the stop flag.
 */
#include "host/app/hostthread.h"

#include "platform/threadstop.h"
#include "platform/workwait.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

struct HostThread::Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            WaitForWork(wake, lock, "HostThread", [this] { return stopping || !jobs.empty(); });
            // The stop flag alone does not end the loop: with three jobs waiting at the stop, all
            // three still run before it returns.
            if (jobs.empty())
                return;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            // Runs unlocked, so a job can post further jobs without a deadlock.
            job();
            // What the job holds goes before the lock is taken again.
            job = nullptr;
            lock.lock();
        }
    }
};

HostThread::HostThread(int endLimitMs)
    : m_queue(std::make_shared<Queue>())
    , m_endLimitMs(endLimitMs)
    , m_thread(QThread::create([queue = m_queue] { queue->run(); }))
{
    m_thread->start();
}

HostThread::~HostThread()
{
    {
        std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_queue->stopping = true;
    }
    m_queue->wake.notify_one();
    // If the wait gives up, the QThread object is left behind, since deleting one that still runs
    // would bring the process down.
    if (WaitForThreadOrLeave(m_thread, m_endLimitMs, "HostThread"))
        delete m_thread;
}

void HostThread::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_queue->jobs.push_back(std::move(job));
    }
    m_queue->wake.notify_one();
}
