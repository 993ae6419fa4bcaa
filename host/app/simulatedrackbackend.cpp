/*
 * Feeds sent messages to the simulated rack on a thread of its own and hands the replies to the
 * input handler there. The mutex guards the queue, the handler and the stop flag, which senders
 * and the delivery thread share.
 */
#include "host/app/simulatedrackbackend.h"

#include "platform/workwait.h"
#include "simdevice/simulatedrack.h"

SimulatedRackBackend::SimulatedRackBackend(SimulatedRack& rack)
    : m_rack(rack)
    , m_thread([this] { deliverLoop(); })
{
}

SimulatedRackBackend::~SimulatedRackBackend()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    // Waits for the message now being delivered, so the rack and the handler are no longer used
    // after this.
    m_thread.join();
}

QStringList SimulatedRackBackend::portNames(bool) const
{
    return {QString::fromLatin1(PortName)};
}

bool SimulatedRackBackend::send(int outputIndex, const QByteArray& message)
{
    // There is one port, so only index 0 exists.
    if (outputIndex != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With 4096 messages waiting the next one is refused. True means queued, not yet received
        // by the rack.
        if (m_stopping || m_pending.size() >= MaxPending)
            return false;
        m_pending.push_back(message);
    }
    m_wake.notify_one();
    return true;
}

void SimulatedRackBackend::setInputHandler(InputHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

void SimulatedRackBackend::deliverLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        WaitForWork(m_wake, lock, "SimulatedRackBackend", [this] { return m_stopping || !m_pending.empty(); });
        // Checked before the queue, so messages still waiting at the stop are dropped.
        if (m_stopping)
            return;
        const QByteArray message = std::move(m_pending.front());
        m_pending.pop_front();
        // Copied under the lock, so setInputHandler() can replace the handler during a delivery;
        // the replies to this message still go to the old one.
        InputHandler handler = m_handler;
        // The rack and the handler run unlocked: the handler may send again.
        lock.unlock();
        for (const QByteArray& reply : m_rack.receive(message)) {
            if (handler)
                handler(0, reply);
        }
        lock.lock();
    }
}
