/*
 * Queues input first in, first out, with m_bytes kept equal to the total size of the waiting
 * messages.
 */
#include "host/hostinputqueue.h"

#include <QtGlobal>

#include <utility>

bool HostInputQueue::push(int input, QByteArray bytes)
{
    const size_t size = size_t(bytes.size());
    // m_bytes never exceeds MaxBytes, so the subtraction cannot wrap: with 4194000 bytes waiting,
    // 304 more fit and 305 do not.
    if (m_pending.size() >= MaxMessages || size > MaxBytes - m_bytes) {
        ++m_dropped;
        if (!std::exchange(m_overrun, true))
            qWarning("HostTransportBackend: input is not taken fast enough; messages are dropped");
        return false;
    }
    m_overrun = false;
    m_bytes += size;
    m_pending.push_back(Pending{input, std::move(bytes)});
    return true;
}

HostInputQueue::Pending HostInputQueue::take()
{
    Pending next = std::move(m_pending.front());
    m_pending.pop_front();
    m_bytes -= size_t(next.bytes.size());
    return next;
}

