/*
 * Translates both ways between raw MIDI bytes and HostMidiEvent records. Reading is one forward
 * pass whose state is a position and the running status; an event is appended once its message is
 * complete, so a broken message leaves nothing behind. Writing rebuilds one message from one
 * record and answers with an empty array when the record does not make a valid one. Both
 * directions share the table of channel types and the data byte counts, which keeps them in step.
 */
#include "host/midieventcodec.h"

#include <cstring>

namespace {

// Event type of the channel status nibbles 8 to E, in order.
constexpr uint32_t ChannelTypes[] = {HostEventNoteOff,       HostEventNoteOn,          HostEventPolyPressure,
                                     HostEventControlChange, HostEventProgramChange,   HostEventChannelPressure,
                                     HostEventPitchBend};

// Expects a channel status, 0x80 to 0xEF; program change and channel pressure carry one data byte.
int channelDataCount(uint8_t status)
{
    const int kind = status >> 4;
    return kind == 0xC || kind == 0xD ? 1 : 2;
}

int systemCommonDataCount(uint8_t status)
{
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}

// Zeroing leaves data null, length 0 and unused data bytes 0, so a reader of the record finds no
// stray values.
HostMidiEvent blankEvent(uint32_t type, int32_t port)
{
    HostMidiEvent event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.port = port;
    return event;
}

class Reader {
public:
    Reader(const QByteArray& bytes, int32_t port) : m_bytes(bytes), m_port(port) {}

    // Every branch consumes at least one byte, so the loop ends on any input.
    std::vector<HostInputEvent> read()
    {
        while (m_pos < m_bytes.size()) {
            const uint8_t byte = at(m_pos);
            if (byte >= 0xF8) {
                ++m_pos; // real-time bytes may sit anywhere and carry nothing for us
            } else if (byte == 0xF0) {
                readSysEx();
            } else if (byte >= 0xF1) {
                m_running = 0;
                // The skip may pass the end of the array, which the loop condition takes as
                // finished.
                m_pos += 1 + systemCommonDataCount(byte);
            } else if (byte >= 0x80) {
                m_running = byte;
                ++m_pos;
                readChannelData();
            } else if (m_running) {
                readChannelData();
            } else {
                ++m_pos; // a data byte without status
            }
        }
        return std::move(m_events);
    }

private:
    uint8_t at(int index) const { return static_cast<uint8_t>(m_bytes.at(index)); }

    void readSysEx()
    {
        m_running = 0;
        QByteArray body;
        for (int i = m_pos + 1; i < m_bytes.size(); ++i) {
            const uint8_t byte = at(i);
            // Left out of the body, because real-time bytes may fall inside a system-exclusive
            // message without ending it.
            if (byte >= 0xF8)
                continue;
            if (byte == 0xF7) {
                body.append(char(byte));
                HostInputEvent input{blankEvent(HostEventSysEx, m_port), body};
                // Counts the F7 but not the F0: F0 7D F7 gives length 2.
                input.event.length = static_cast<uint32_t>(body.size());
                m_events.push_back(std::move(input));
                m_pos = i + 1;
                return;
            }
            if (byte >= 0x80) {
                m_pos = i; // broken off by another status, which is read next
                return;
            }
            body.append(char(byte));
        }
        m_pos = m_bytes.size();
    }

    void readChannelData()
    {
        const int count = channelDataCount(m_running);
        // 0xB2 >> 4 is 11, less 8 is index 3, a control change.
        HostMidiEvent event = blankEvent(ChannelTypes[(m_running >> 4) - 8], m_port);
        event.channel = m_running & 0x0F;
        // The position moves past real-time bytes too, while i counts only the data bytes stored.
        for (int i = 0; i < count; ++m_pos) {
            if (m_pos >= m_bytes.size())
                return;
            const uint8_t byte = at(m_pos);
            if (byte >= 0xF8)
                continue;
            if (byte >= 0x80)
                return; // cut short; the status is read next
            event.bytes[i++] = byte;
        }
        m_events.push_back(HostInputEvent{event, QByteArray()});
    }

    const QByteArray& m_bytes;
    const int32_t m_port;
    int m_pos = 0;
    uint8_t m_running = 0;
    std::vector<HostInputEvent> m_events;
};

QByteArray sysExMessage(const HostMidiEvent& event)
{
    // The block must bring its own F7, as only the F0 is added here.
    if (!event.data || event.length == 0 || event.data[event.length - 1] != 0xF7)
        return QByteArray();
    QByteArray message(1, char(0xF0));
    message.append(reinterpret_cast<const char*>(event.data), static_cast<qsizetype>(event.length));
    return message;
}

QByteArray channelMessage(const HostMidiEvent& event)
{
    if (event.channel > 15)
        return QByteArray();
    for (int kind = 0; kind < 7; ++kind) {
        if (event.type != ChannelTypes[kind])
            continue;
        // Reverses the reader's table lookup: kind 4 on channel 3 gives 0x80 + 64 + 3 = 0xC3.
        const uint8_t status = static_cast<uint8_t>(0x80 + 16 * kind + event.channel);
        QByteArray message(1, char(status));
        for (int i = 0; i < channelDataCount(status); ++i) {
            // A value with the top bit set would be taken for a status on the wire, so the whole
            // event is refused.
            if (event.bytes[i] >= 0x80)
                return QByteArray();
            message.append(char(event.bytes[i]));
        }
        return message;
    }
    return QByteArray();
}

} // namespace

std::vector<HostInputEvent> HostEventsFromMidi(const QByteArray& bytes, int32_t port)
{
    return Reader(bytes, port).read();
}

QByteArray HostMidiFromEvent(const HostMidiEvent& event)
{
    if (event.type == HostEventSysEx)
        return sysExMessage(event);
    return channelMessage(event);
}
