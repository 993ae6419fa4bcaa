#pragma once
// The pacing thread of bulk sends below the single-shot timer's range: it sleeps the
// dump interval and ticks its owner, until asked to stop.
#include "rack_xdk21_console_export.h"

#include <QMutex>
#include <QThread>

#include <functional>

class RACK_XDK21_CONSOLE_EXPORT CustomBulkTimerThread : public QThread {
    Q_OBJECT

public:
    // How long a stop waits for the thread to end.
    static constexpr unsigned long kStopWaitMs = 2000;
    using Tick = std::function<void()>;
    using Sleep = std::function<void(int ms)>;

    explicit CustomBulkTimerThread(Tick tick, QObject* parent = nullptr);
    ~CustomBulkTimerThread() override;

    void setInterval(int ms);
    void requestStop();
    // Takes back a stop request that the thread has not acted on; false once it has left
    // its loop (or never entered it).
    bool resume();
    // Ends a running thread (not from the thread itself); false when it did not end in time.
    bool stopAndWait();
    // Tests replace the sleep, so that their time does not grow with the interval.
    void setSleep(Sleep sleep) { m_sleep = std::move(sleep); }

protected:
    void run() override;

private:
    Tick m_tick;
    Sleep m_sleep;
    QMutex m_mutex;
    int m_interval = 0;
    bool m_stop = false;
    bool m_looping = false;
};
