#pragma once
// The memory API's notification thread. Anyone may alert it; it wakes, and a device model's
// task drains its queued changes there and alerts their observers.
#include "rack_xdk21_memapi_export.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class StdIMemAPI;

class RACK_XDK21_MEMAPI_EXPORT MemAPITask : public QThread {
    Q_OBJECT
public:
    // Every wait of the task ends after this and looks again; an alert wakes it at once.
    static constexpr int kAlertWaitLimitMs = 1000;
    // How long stopping waits for the task to end.
    static constexpr int kStopLimitMs = 10000;

    explicit MemAPITask(StdIMemAPI* owner = nullptr);
    ~MemAPITask() override;

    // The API whose observers the task alerts; the task's run waits until there is one.
    void setOwner(StdIMemAPI* owner);
    StdIMemAPI* owner() const;

    // Wakes the task; safe from any thread, and an alert is never lost between a test of
    // the pending count and the wait.
    void alert();
    // Calls every observer of the address on the calling thread, through the owner's
    // alertObservers (held back while notifications are blocked).
    void alertProxy(int element, int parameter, int instance);
    // Asks the task to end and wakes it; the thread ends soon after.
    virtual void requestTermination();
    // Asks the task to end and waits up to the limit. Answers true when it has ended; the
    // caller then deletes it. Otherwise the task is reported and left to end on its own,
    // never killed, since it may hold the API lock: it is no longer the caller's.
    bool stop(int limitMs = kStopLimitMs);
    // Alerts the observers of every parameter of a block; the framework knows no blocks,
    // so a device model's task supplies it.
    virtual void alertBlock(int block);

    bool stopRequested() const;

protected:
    // Waits for the owner, then services the owner's frequent tasks after every alert,
    // those that came before the owner included.
    void run() override;

    // The owner once set; null when termination was asked first.
    StdIMemAPI* waitForOwner();
    // Waits for an alert unless one is pending, up to the limit, and takes every pending
    // alert: answers how many were taken (0 when the limit passed without one).
    int waitForAlert(int limitMs);
    void clearPending();

private:
    mutable QMutex mutex_;
    QWaitCondition wake_;
    // Guarded by mutex_, so that the count and the wait cannot miss each other.
    int pending_ = 0;
    bool stop_ = false;
    std::atomic<StdIMemAPI*> owner_;
};
