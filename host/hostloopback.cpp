#include "host/hostloopback.h"

HostLoopback::HostLoopback(int pairs) : m_pairs(pairs < 0 ? 0 : pairs), m_thread([this] { deliverLoop(); }) {}

HostLoopback::~HostLoopback()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

QStringList HostLoopback::portNames(bool) const
{
    QStringList names;
    for (int i = 1; i <= m_pairs; ++i)
        names << QStringLiteral("Loopback %1").arg(i);
    return names;
}

bool HostLoopback::send(int outputIndex, const QByteArray& message)
{
    if (outputIndex < 0 || outputIndex >= m_pairs || message.isEmpty())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(Pending{outputIndex, message});
    }
    m_wake.notify_one();
    return true;
}

void HostLoopback::setInputHandler(InputHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

void HostLoopback::deliverLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
        if (m_stopping)
            return;
        Pending next = std::move(m_pending.front());
        m_pending.pop_front();
        InputHandler handler = m_handler;
        // The handler runs unlocked: it may send again.
        lock.unlock();
        if (handler)
            handler(next.input, next.bytes);
        lock.lock();
    }
}
