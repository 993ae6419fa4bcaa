#pragma once
// A lock-free byte ring for exactly one writer thread and one reader thread.
//
// The writer alone moves head, the reader alone moves tail; avail, the bytes held, is the
// one counter both change. It is raised only after the bytes are in place and lowered
// only after they are out, so neither side ever sees the other's bytes half done.
// Two writers or two readers need a lock of their own.
#include "rack_xdk21_utilities_export.h"

#include <atomic>
#include <cstdint>
#include <memory>

class RACK_XDK21_UTILITIES_EXPORT CircularBuffer {
public:
    // A size of 0 or below makes a ring that holds nothing.
    explicit CircularBuffer(int32_t size);
    ~CircularBuffer();
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    int32_t avail() const { return m_avail.load(); }
    int32_t head() const { return m_head.load(); }
    int32_t tail() const { return m_tail.load(); }
    int32_t size() const { return m_size; }

    // Writer side: stores as much of source as fits and answers how much that was.
    int32_t write(const unsigned char* source, int32_t length);
    // Reader side: takes up to length bytes into destination (discards them when it is
    // null) and answers how many were taken.
    int32_t read(unsigned char* destination, int32_t length);
    // Reader side: the next n unread bytes in place when they lie unbroken in the storage,
    // else null. They stay unread until read(nullptr, n).
    unsigned char* contiguous(int32_t n);

private:
    std::atomic<int32_t> m_head{0};
    std::atomic<int32_t> m_tail{0};
    std::atomic<int32_t> m_avail{0};
    std::unique_ptr<unsigned char[]> m_data;
    int32_t m_size;
};
