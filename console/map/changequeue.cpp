/*
 * Keeps a set of changed addresses in which a repeat is merged while it is pending, and hands them
 * out in turn from a cursor under one lock.
 */
#include "console/map/changequeue.h"

#include <QMutexLocker>

void CChangeQueue::SetAlert(std::function<void()> alert)
{
    QMutexLocker lock(&m_mutex);
    m_alert = std::move(alert);
}

void CChangeQueue::Queue(int high, int middle, int low)
{
    std::function<void()> alert;
    {
        QMutexLocker lock(&m_mutex);
        bool& pending = m_keys[Key(high, middle, low)];
        if (pending)
            return;
        pending = true;
        ++m_pending;
        // Copied under the lock so that SetAlert can replace the original while the copy runs.
        alert = m_alert;
    }
    if (alert)
        alert();
}

bool CChangeQueue::Next(int* high, int* middle, int* low)
{
    QMutexLocker lock(&m_mutex);
    if (m_cursor == m_keys.end())
        m_cursor = m_keys.begin();
    while (m_pending != 0) {
        if (m_cursor == m_keys.end())
            m_cursor = m_keys.begin();
        if (m_cursor == m_keys.end())
            return false;
        // The cursor moves on first, so a key queued again waits until the others have had their
        // turn.
        const auto entry = m_cursor++;
        if (!entry->second)
            continue;
        entry->second = false;
        --m_pending;
        const int key = entry->first;
        *high = key >> 20;
        *low = (key >> 8) & 0xFFF;
        *middle = key & 0xFF;
        return true;
    }
    return false;
}

int CChangeQueue::PendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}
