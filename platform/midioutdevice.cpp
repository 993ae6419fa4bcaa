/*
 * Passes short messages straight to a driver port and tracks long ones by header until they are
 * finished. sendLong puts the header in the Queue; the driver's completion reaches Queue::finish,
 * which takes it out, marks it done and signals the event. reset gives back all queued headers at
 * once, and a completion that comes later finds its header gone. The completion holds the Queue
 * weakly, so it does nothing once the device is destroyed.
 */
#include "platform/midioutdevice.h"

namespace {

void markDone(MIDIHDR& header)
{
    __atomic_store_n(&header.dwFlags, (header.dwFlags & ~MHDR_INQUEUE) | MHDR_DONE, __ATOMIC_RELEASE);
}

} // namespace

MidiOutDevice::MidiOutDevice(std::unique_ptr<MidiDriverOutput> port, HANDLE doneEvent)
    : m_port(std::move(port)), m_queue(std::make_shared<Queue>())
{
    m_queue->doneEvent = doneEvent;
}

void MidiOutDevice::Queue::finish(MIDIHDR* header)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // A header that a reset already gave back is no longer ours to touch.
        if (headers.erase(header) == 0)
            return;
        markDone(*header);
    }
    // Signalled after the flag is set, so that a woken waiter finds MHDR_DONE.
    if (doneEvent)
        SetEvent(doneEvent);
}

MMRESULT MidiOutDevice::sendShort(DWORD message)
{
    return m_port->sendShort(message) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT MidiOutDevice::sendLong(MIDIHDR* header)
{
    if (!(header->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    if (!header->lpData || header->dwBufferLength == 0)
        return MMSYSERR_INVALPARAM;
    {
        std::lock_guard<std::mutex> guard(m_queue->lock);
        // Queued before the port is called, because the driver may complete the header before its
        // sendLong returns, and finish must find it.
        if (!m_queue->headers.insert(header).second)
            return MIDIERR_STILLPLAYING;
        __atomic_store_n(&header->dwFlags, (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE, __ATOMIC_RELEASE);
    }
    const std::weak_ptr<Queue> queue = m_queue;
    const bool sent = m_port->sendLong(reinterpret_cast<const uint8_t*>(header->lpData), header->dwBufferLength,
                                       [queue, header] {
                                           if (const std::shared_ptr<Queue> alive = queue.lock())
                                               alive->finish(header);
                                       });
    if (sent)
        return MMSYSERR_NOERROR;
    // A failed send gives the header back with neither MHDR_INQUEUE nor MHDR_DONE set, and does
    // not signal the event.
    std::lock_guard<std::mutex> guard(m_queue->lock);
    m_queue->headers.erase(header);
    __atomic_store_n(&header->dwFlags, header->dwFlags & ~MHDR_INQUEUE, __ATOMIC_RELEASE);
    return MMSYSERR_ERROR;
}

void MidiOutDevice::reset()
{
    {
        std::lock_guard<std::mutex> guard(m_queue->lock);
        for (MIDIHDR* header : m_queue->headers)
            markDone(*header);
        m_queue->headers.clear();
    }
    // Signalled once for the whole batch, and also when nothing was queued.
    if (m_queue->doneEvent)
        SetEvent(m_queue->doneEvent);
}

bool MidiOutDevice::hasQueuedHeaders()
{
    std::lock_guard<std::mutex> guard(m_queue->lock);
    return !m_queue->headers.empty();
}
