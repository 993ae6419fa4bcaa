#include "platform/threadstop.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <vector>

namespace {

// Reachable for the life of the process, so that a thread still running at exit is no leak.
struct LeftThreads {
    QMutex mutex;
    std::vector<QThread*> threads;
};

LeftThreads& leftThreads()
{
    static LeftThreads* left = new LeftThreads;
    return *left;
}

} // namespace

bool WaitForThreadOrLeave(QThread* thread, int limitMs, const char* who)
{
    ReapLeftThreads();
    if (!thread || thread->wait(limitMs))
        return true;
    qWarning("%s: the thread did not stop within %d ms; it is left to end on its own", who, limitMs);
    LeftThreads& left = leftThreads();
    QMutexLocker lock(&left.mutex);
    left.threads.push_back(thread);
    return false;
}

int ReapLeftThreads()
{
    LeftThreads& left = leftThreads();
    std::vector<QThread*> ended;
    int running = 0;
    {
        QMutexLocker lock(&left.mutex);
        std::vector<QThread*> still;
        for (QThread* thread : left.threads)
            (thread->isFinished() ? ended : still).push_back(thread);
        left.threads.swap(still);
        running = static_cast<int>(left.threads.size());
    }
    // Deleted outside the lock: a thread's destructor may take locks of its own.
    for (QThread* thread : ended)
        delete thread;
    return running;
}
