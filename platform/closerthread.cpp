#include "platform/closerthread.h"

#include "platform/threadstop.h"

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace {

struct Closer {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> work;
    bool running = false;
    QThread* thread = nullptr; // the latest closer thread, running or ended
};

// Reachable for the life of the process, so that the wait at exit still finds it.
Closer& closer()
{
    static Closer* theCloser = new Closer;
    return *theCloser;
}

void runHandedWork()
{
    Closer& c = closer();
    std::unique_lock<std::mutex> lock(c.mutex);
    while (!c.work.empty()) {
        std::function<void()> next = std::move(c.work.front());
        c.work.pop_front();
        lock.unlock();
        next();
        // What the work holds goes before the lock is taken again.
        next = nullptr;
        lock.lock();
    }
    c.running = false;
    c.idle.notify_all();
}

// True when the thread has ended and is deleted; a thread past the limit is left.
bool finish(QThread* thread, int limitMs, const char* who)
{
    if (!thread)
        return true;
    if (!WaitForThreadOrLeave(thread, limitMs, who))
        return false;
    delete thread;
    return true;
}

// Work that nobody waited for still ends before the process's own objects go.
struct WaitAtExit {
    ~WaitAtExit() { WaitForCloserThread(CloserWaitLimitMs, "process exit"); }
} waitAtExit;

} // namespace

void RunOnCloserThread(std::function<void()> work)
{
    Closer& c = closer();
    QThread* ended = nullptr;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.work.push_back(std::move(work));
        if (c.running)
            return;
        ended = std::exchange(c.thread, QThread::create(runHandedWork));
        c.running = true;
        c.thread->start();
    }
    // The thread before has said it is done: only its end is left to wait for.
    finish(ended, CloserWaitLimitMs, "RunOnCloserThread");
}

bool WaitForCloserThread(int limitMs, const char* who)
{
    Closer& c = closer();
    QThread* ended = nullptr;
    {
        std::unique_lock<std::mutex> lock(c.mutex);
        if (!c.idle.wait_for(lock, std::chrono::milliseconds(limitMs), [&c] { return !c.running; })) {
            qWarning("%s: the closer thread did not finish its work within %d ms", who, limitMs);
            return false;
        }
        ended = std::exchange(c.thread, nullptr);
    }
    return finish(ended, limitMs, who);
}
