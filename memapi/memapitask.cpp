#include "memapi/memapitask.h"

#include "memapi/imemapi.h"
#include "memapi/stdimemapi.h"

#include "platform/threadstop.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <utility>

MemAPITask::MemAPITask(StdIMemAPI* owner) : owner_(owner) {}

MemAPITask::~MemAPITask()
{
    if (!isRunning())
        return;
    // Only a task deleted while running comes here: a thread object cannot go before its
    // thread, so past the limit this is reported and the end waited for.
    requestTermination();
    if (!wait(kStopLimitMs)) {
        qWarning("MemAPITask: a running task was deleted and did not stop within %d ms", kStopLimitMs);
        wait();
    }
}

void MemAPITask::setOwner(StdIMemAPI* owner)
{
    QMutexLocker lock(&mutex_);
    owner_ = owner;
    wake_.wakeAll();
}

StdIMemAPI* MemAPITask::owner() const { return owner_; }

void MemAPITask::alert()
{
    QMutexLocker lock(&mutex_);
    ++pending_;
    wake_.wakeAll();
}

void MemAPITask::alertProxy(int element, int parameter, int instance)
{
    if (StdIMemAPI* api = owner_)
        api->alertObservers(IMemAPI::ObserverKey(element, parameter, instance));
}

void MemAPITask::requestTermination()
{
    QMutexLocker lock(&mutex_);
    stop_ = true;
    wake_.wakeAll();
}

bool MemAPITask::stop(int limitMs)
{
    requestTermination();
    return WaitForThreadOrLeave(this, limitMs, "MemAPITask");
}

void MemAPITask::alertBlock(int) {}

bool MemAPITask::stopRequested() const
{
    QMutexLocker lock(&mutex_);
    return stop_;
}

StdIMemAPI* MemAPITask::waitForOwner()
{
    QMutexLocker lock(&mutex_);
    while (!owner_ && !stop_)
        wake_.wait(&mutex_, QDeadlineTimer(kAlertWaitLimitMs));
    return stop_ ? nullptr : owner_.load();
}

int MemAPITask::waitForAlert(int limitMs)
{
    QMutexLocker lock(&mutex_);
    QDeadlineTimer deadline(limitMs);
    while (pending_ == 0 && !stop_)
        if (!wake_.wait(&mutex_, deadline))
            break;
    return std::exchange(pending_, 0);
}

void MemAPITask::clearPending()
{
    QMutexLocker lock(&mutex_);
    pending_ = 0;
}

void MemAPITask::run()
{
    StdIMemAPI* api = waitForOwner();
    if (!api)
        return;
    // Looked at again after every wait: a task asked to stop no longer calls its owner,
    // which may be going.
    while (!stopRequested())
        if (waitForAlert(kAlertWaitLimitMs) > 0 && !stopRequested())
            api->MAPI_serviceFrequentTasks();
}
