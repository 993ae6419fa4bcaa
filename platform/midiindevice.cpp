/*
 * Turns what a driver delivers into MIM_DATA and MIM_LONGDATA callbacks, copying system-exclusive
 * bytes into headers queued with addBuffer. Delivery, starting, resetting and closing share
 * m_calling, which is recursive so that a callback may call back into the device. The queue has
 * its own lock, taken inside m_calling where both are needed and released before a callback runs,
 * so addBuffer need not wait for a callback to finish.
 */
#include "platform/midiindevice.h"

#include <algorithm>
#include <cstring>

namespace {

void setFlags(MIDIHDR& header, DWORD flags)
{
    // Release order lets a thread that reads the new flags with acquire order also see the data
    // and byte count written before them.
    __atomic_store_n(&header.dwFlags, flags, __ATOMIC_RELEASE);
}

} // namespace

MidiInDevice::MidiInDevice(MidiInCallback callback, DWORD_PTR instance) : m_callback(callback), m_instance(instance) {}

MidiInDevice::~MidiInDevice() = default;

void MidiInDevice::call(UINT message, DWORD_PTR param1)
{
    if (m_callback)
        m_callback(this, message, m_instance, param1, 0);
}

void MidiInDevice::shortMessage(uint32_t packed)
{
    std::lock_guard<std::recursive_mutex> guard(m_calling);
    if (m_started && !m_closed)
        call(MIM_DATA, packed);
}

// Fills queued headers in turn, as many as the bytes need. Bytes that find no header are
// lost, and so is the rest of their message: pieces up to the next F0 are dropped, so that
// no message arrives with a hole in it.
void MidiInDevice::longMessage(const uint8_t* bytes, size_t length)
{
    std::lock_guard<std::recursive_mutex> guard(m_calling);
    if (length > 0 && bytes[0] == 0xF0)
        m_discarding = false;
    // Tested again for each header, because the callback may have stopped or closed the device.
    // Ten bytes with two queued headers of 4 fill both, and the last 2 are dropped.
    while (length > 0 && m_started && !m_closed && !m_discarding) {
        MIDIHDR* header = takeHeader();
        if (!header) {
            m_discarding = true;
            return;
        }
        const size_t count = std::min<size_t>(length, header->dwBufferLength);
        std::memcpy(header->lpData, bytes, count);
        header->dwBytesRecorded = DWORD(count);
        setFlags(*header, (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE);
        bytes += count;
        length -= count;
        call(MIM_LONGDATA, reinterpret_cast<DWORD_PTR>(header));
    }
}

MIDIHDR* MidiInDevice::takeHeader()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (m_queue.empty())
        return nullptr;
    MIDIHDR* header = m_queue.front();
    m_queue.pop_front();
    return header;
}

MMRESULT MidiInDevice::addBuffer(MIDIHDR* header)
{
    if (!(header->dwFlags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    // An empty buffer would make longMessage use up a header without taking a byte.
    if (!header->lpData || header->dwBufferLength == 0)
        return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (std::find(m_queue.begin(), m_queue.end(), header) != m_queue.end())
        return MIDIERR_STILLPLAYING;
    header->dwBytesRecorded = 0;
    setFlags(*header, (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE);
    m_queue.push_back(header);
    return MMSYSERR_NOERROR;
}

// Stopping leaves the queued headers in place for the next start, while reset hands them back.
void MidiInDevice::setStarted(bool started)
{
    std::lock_guard<std::recursive_mutex> guard(m_calling);
    m_started = started;
}

void MidiInDevice::reset()
{
    std::lock_guard<std::recursive_mutex> guard(m_calling);
    m_started = false;
    for (MIDIHDR* header = takeHeader(); header; header = takeHeader()) {
        header->dwBytesRecorded = 0;
        setFlags(*header, (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE);
        if (!m_closed)
            call(MIM_LONGDATA, reinterpret_cast<DWORD_PTR>(header));
    }
}

bool MidiInDevice::hasQueuedHeaders()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return !m_queue.empty();
}

// The lock is released before the port goes: the port's destructor may wait for a delivery in
// progress, and that delivery may be waiting for m_calling.
void MidiInDevice::close()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_calling);
        m_closed = true;
    }
    // The driver's port stops calling once it is gone.
    port.reset();
}
