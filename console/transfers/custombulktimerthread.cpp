/*
 * Runs a loop that sleeps, ticks, and then reads the stop request and the interval under the
 * mutex; the tick itself runs unlocked, so it may change either.
 */
#include "console/transfers/custombulktimerthread.h"

#include <QMutexLocker>

CustomBulkTimerThread::CustomBulkTimerThread(Tick tick, QObject* parent)
    : QThread(parent), m_tick(std::move(tick)), m_sleep([](int ms) { QThread::msleep(unsigned(ms)); })
{
}

CustomBulkTimerThread::~CustomBulkTimerThread()
{
    stopAndWait();
}

void CustomBulkTimerThread::setInterval(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_interval = ms < 0 ? 0 : ms;
}

void CustomBulkTimerThread::requestStop()
{
    QMutexLocker lock(&m_mutex);
    m_stop = true;
}

bool CustomBulkTimerThread::resume()
{
    QMutexLocker lock(&m_mutex);
    if (!m_looping)
        return false;
    m_stop = false;
    return true;
}

bool CustomBulkTimerThread::stopAndWait()
{
    if (!isRunning() || currentThread() == this)
        return !isRunning();
    requestStop();
    return wait(kStopWaitMs);
}

void CustomBulkTimerThread::run()
{
    int interval = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_stop = false;
        m_looping = true;
        interval = m_interval;
    }
    for (bool stop = false; !stop;) {
        m_sleep(interval);
        m_tick();
        // The stop is read and m_looping updated under one lock, so resume() either takes the
        // request back in time or returns false.
        QMutexLocker lock(&m_mutex);
        stop = m_stop;
        interval = m_interval;
        m_looping = !stop;
    }
}
