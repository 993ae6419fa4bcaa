/*
 * Decodes the fixed part of the older device state into a device number, four port GUIDs and a
 * flag. readOldHeader collects the bytes from the stream in three reads, because a failure in each
 * is answered differently, and hands the assembled header to parseOldHeader. That function works
 * on bytes alone and refuses a bad header before it writes to the result.
 */
#include "console/state/savedstateform.h"

#include "utilities/streamblock.h"

#include <cstring>

namespace SavedStateForm {

namespace {

constexpr int DeviceNumberOffset = 1;
constexpr int FirstPairOffset = OldFirstBlockSize;
constexpr int PairSize = 4 + 16;
// The offset is 240 + 4 * 20 = 320, so the flag fills bytes 320 to 323 and ends the 324-byte
// header.
constexpr int FlagOffset = OldFirstBlockSize + 4 * PairSize;
constexpr uint8_t DeviceNumberMask = 0x0F;

uint32_t littleEndian32(const uint8_t* bytes)
{
    // Each byte is widened to unsigned before the shift; a top byte of 0x80 or more would
    // otherwise be shifted into the sign of an int.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// A GUID in its memory layout: three little-endian fields, then eight bytes in order.
GUID guidAt(const uint8_t* bytes)
{
    GUID guid;
    guid.Data1 = littleEndian32(bytes);
    guid.Data2 = uint16_t(bytes[4] | bytes[5] << 8);
    guid.Data3 = uint16_t(bytes[6] | bytes[7] << 8);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

} // namespace

bool parseOldHeader(const QByteArray& header, OldHeader* parsed)
{
    if (header.size() != OldHeaderSize)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(header.constData());
    const int32_t flag = int32_t(littleEndian32(bytes + FlagOffset));
    if (flag != 0 && flag != OldImagesFollow)
        return false;
    // Only the low four bits count: 0x13 gives device 3.
    parsed->deviceNumber = bytes[DeviceNumberOffset] & DeviceNumberMask;
    // The stream holds each output before its input. The added 4 skips the unused int32, so the
    // GUIDs start at bytes 244, 264, 284 and 304.
    GUID* pairs[4] = {&parsed->midiOut, &parsed->midiIn, &parsed->remoteOut, &parsed->remoteIn};
    for (int i = 0; i < 4; ++i)
        *pairs[i] = guidAt(bytes + FirstPairOffset + i * PairSize + 4);
    parsed->imagesFollow = flag;
    return true;
}

HRESULT readOldHeader(IStream* stream, const char first[4], OldHeader* parsed)
{
    QByteArray header(OldHeaderSize, '\0');
    // The caller has already taken these four bytes from the stream to check the tag, so they are
    // put back in front and 236 bytes of the first block remain to be read.
    std::memcpy(header.data(), first, 4);
    HRESULT read = NS_Utilities::readStreamBytes(stream, header.data() + 4, OldFirstBlockSize - 4);
    if (read != S_OK)
        return read;
    // A state cut short inside its port identities is refused, whatever the stream answered.
    if (NS_Utilities::readStreamBytes(stream, header.data() + FirstPairOffset, 4 * PairSize) != S_OK)
        return E_FAIL;
    read = NS_Utilities::readStreamBytes(stream, header.data() + FlagOffset, 4);
    if (read != S_OK)
        return read;
    return parseOldHeader(header, parsed) ? S_OK : E_FAIL;
}

} // namespace SavedStateForm
