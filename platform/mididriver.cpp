/*
 * Converts short MIDI messages between separate bytes and a packed integer, taking the length from
 * the status byte when unpacking.
 */
#include "platform/mididriver.h"

MidiDriver::~MidiDriver() = default;

namespace {

int shortMessageLength(uint8_t status)
{
    if (status < 0x80)
        return 3;
    // For channel messages the high half of the status decides: 0xC5 gives 2 bytes, 0x95 gives 3.
    if (status < 0xF0)
        return (status >> 4) == 0xC || (status >> 4) == 0xD ? 2 : 3;
    if (status == 0xF2)
        return 3;
    if (status == 0xF1 || status == 0xF3)
        return 2;
    return 1;
}

} // namespace

QByteArray midiShortMessageBytes(uint32_t packed)
{
    QByteArray bytes;
    // For 0x007F3C90 the status is 0x90, so the bytes are 90 3C 7F.
    const int length = shortMessageLength(uint8_t(packed & 0xFF));
    for (int i = 0; i < length; ++i)
        bytes.append(char((packed >> (8 * i)) & 0xFF));
    return bytes;
}

uint32_t midiPackShortMessage(const uint8_t* bytes, size_t length)
{
    uint32_t packed = 0;
    for (size_t i = 0; i < length && i < 4; ++i)
        packed |= uint32_t(bytes[i]) << (8 * i);
    return packed;
}
