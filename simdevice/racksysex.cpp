/*
 * Frames, checksums and unframes the rack's messages. dump puts a byte count and an address before
 * its data and passes that body to message, which adds the frame; parse reverses the frame alone
 * and leaves count and address to its caller.
 */
#include "simdevice/racksysex.h"

namespace RackSysEx {

uint8_t checksum(const QByteArray& body)
{
    unsigned sum = 0;
    for (char byte : body)
        sum += uint8_t(byte);
    // A sum of 0x85 gives 0x7B: body and checksum together then have zero in the low seven bits.
    return uint8_t((0x100 - (sum & 0xFF)) & 0x7F);
}

QByteArray message(uint8_t type, int device, const QByteArray& body)
{
    QByteArray bytes;
    bytes.append(char(0xF0)).append(char(Maker)).append(char(type | (device & 0x0F))).append(char(Model));
    bytes.append(body).append(char(checksum(body))).append(char(0xF7));
    return bytes;
}

QByteArray dump(int device, uint8_t high, uint8_t middle, uint8_t low, const QByteArray& data)
{
    QByteArray body;
    body.append(char(data.size() >> 8)).append(char(data.size() & 0xFF));
    body.append(char(high)).append(char(middle)).append(char(low)).append(data);
    return message(DumpType, device, body);
}

std::optional<Parsed> parse(const QByteArray& message)
{
    // F0 7D tt 5A, at least a checksum, F7.
    if (message.size() < 6)
        return std::nullopt;
    const auto at = [&message](int i) { return uint8_t(message.at(i)); };
    if (at(0) != 0xF0 || at(1) != Maker || at(3) != Model || at(message.size() - 1) != 0xF7)
        return std::nullopt;
    for (int i = 1; i < message.size() - 1; ++i) {
        if (at(i) >= 0x80)
            return std::nullopt;
    }
    // Six bytes are not body: four in front, checksum and F7 behind. A six-byte message has an
    // empty body with checksum 0.
    const QByteArray body = message.mid(4, message.size() - 6);
    if (checksum(body) != at(message.size() - 2))
        return std::nullopt;
    return Parsed{at(2), body};
}

} // namespace RackSysEx
