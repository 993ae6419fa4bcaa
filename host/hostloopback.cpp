/*
 * Passes each sent message through a queue to a thread that calls the input handler with the same
 * index. A send only appends and wakes the thread; it does not wait for the handler. Queue,
 * handler and stop flag live in Wire under its mutex, and the thread holds its own share of Wire,
 * which keeps them valid when the destructor detaches it.
 */
#include "host/hostloopback.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct HostLoopback::Wire {
    struct Pending {
        int input;
        QByteArray bytes;
    };

    void deliverLoop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !pending.empty(); });
            // Stopping wins over waiting messages, which are then discarded.
            if (stopping)
                return;
            Pending next = std::move(pending.front());
            pending.pop_front();
            InputHandler current = handler;
            // The handler runs unlocked: it may send again.
            lock.unlock();
            if (current)
                current(next.input, next.bytes);
            // The copy is cleared while unlocked: destroying what it captured may run
            // ~HostLoopback, which takes this mutex.
            current = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Pending> pending;
    InputHandler handler;
    bool stopping = false;
};

HostLoopback::HostLoopback(int pairs) : m_pairs(pairs < 0 ? 0 : pairs), m_wire(std::make_shared<Wire>())
{
    m_thread = std::thread([wire = m_wire] { wire->deliverLoop(); });
}

HostLoopback::~HostLoopback()
{
    {
        std::lock_guard<std::mutex> lock(m_wire->mutex);
        m_wire->stopping = true;
        m_wire->handler = nullptr;
    }
    m_wire->wake.notify_all();
    // A thread cannot join itself; from another thread, join waits for a running handler to
    // return.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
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
        std::lock_guard<std::mutex> lock(m_wire->mutex);
        m_wire->pending.push_back(Wire::Pending{outputIndex, message});
    }
    m_wire->wake.notify_one();
    return true;
}

void HostLoopback::setInputHandler(InputHandler handler)
{
    std::lock_guard<std::mutex> lock(m_wire->mutex);
    m_wire->handler = std::move(handler);
}
