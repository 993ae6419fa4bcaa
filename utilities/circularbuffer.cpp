/*
 * Moves bytes between one writer and one reader, copying in at most two chunks, split where the
 * storage ends. Each side takes its limit from the shared count, copies, moves its own index and
 * changes the count last, which hands the bytes or the freed room to the other side.
 */
#include "utilities/circularbuffer.h"

#include <algorithm>
#include <cstring>

CircularBuffer::CircularBuffer(int32_t size)
    : m_data(size > 0 ? new unsigned char[size] : nullptr)
    , m_size(std::max<int32_t>(size, 0))
{
}

CircularBuffer::~CircularBuffer() = default;

int32_t CircularBuffer::write(const unsigned char* source, int32_t length)
{
    if (!source || length <= 0)
        return 0;
    // The reader can only lower the count meanwhile, so the real room is never less than this.
    const int32_t count = std::min(length, m_size - m_avail.load());
    int32_t head = m_head.load(std::memory_order_relaxed);
    for (int32_t done = 0; done < count;) {
        // With size 8, head 6 and 5 bytes to store, 2 go to the end and 3 to the start.
        const int32_t chunk = std::min(count - done, m_size - head);
        std::memcpy(m_data.get() + head, source + done, chunk);
        done += chunk;
        head += chunk;
        if (head == m_size)
            head = 0;
        m_head.store(head, std::memory_order_relaxed);
    }
    // A full barrier: the bytes are in place before the reader can count them.
    m_avail.fetch_add(count);
    return count;
}

int32_t CircularBuffer::read(unsigned char* destination, int32_t length)
{
    if (length <= 0)
        return 0;
    const int32_t count = std::min(length, m_avail.load());
    int32_t tail = m_tail.load(std::memory_order_relaxed);
    for (int32_t done = 0; done < count;) {
        const int32_t chunk = std::min(count - done, m_size - tail);
        if (destination)
            std::memcpy(destination + done, m_data.get() + tail, chunk);
        done += chunk;
        tail += chunk;
        if (tail == m_size)
            tail = 0;
        m_tail.store(tail, std::memory_order_relaxed);
    }
    // A full barrier: the bytes are out before the writer may reuse their room.
    m_avail.fetch_sub(count);
    return count;
}

unsigned char* CircularBuffer::contiguous(int32_t n)
{
    if (n <= 0 || m_avail.load() < n)
        return nullptr;
    const int32_t tail = m_tail.load(std::memory_order_relaxed);
    // Bytes that wrap are refused though all are held: size 8, tail 6 and n 3 leave only 2 in a
    // row.
    if (m_size - tail < n)
        return nullptr;
    return m_data.get() + tail;
}
