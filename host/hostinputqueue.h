#pragma once
// The host's MIDI input waiting for its handler, bounded in messages and in bytes. Input
// beyond either bound is dropped whole, as the back end's ring drops a record it cannot
// take, and counted. Not locked: its owner guards it.
#include "terla_host_export.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <deque>

class TERLA_HOST_EXPORT HostInputQueue {
public:
    struct Pending {
        int input = 0;
        QByteArray bytes;
    };

    static constexpr size_t MaxMessages = 65536;
    // Sixteen system-exclusive messages of the longest kind the back end assembles.
    static constexpr size_t MaxBytes = 4 * 1024 * 1024;

    // False when the message was dropped.
    bool push(int input, QByteArray bytes);
    bool empty() const { return m_pending.empty(); }
    // The oldest message; the queue must not be empty.
    Pending take();

    size_t bytes() const { return m_bytes; }
    // Messages dropped since the queue was made.
    uint64_t dropped() const { return m_dropped; }

private:
    std::deque<Pending> m_pending;
    size_t m_bytes = 0;
    uint64_t m_dropped = 0;
    // Within a run of drops, which is reported once.
    bool m_overrun = false;
};
