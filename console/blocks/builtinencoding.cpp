/*
 * Converts parameter values between device bytes and value bytes, in a form chosen by style
 * number. DecodeValue and EncodeValue follow the same steps: reduce the length to its low 8 bits,
 * copy the input into a Source, then write the output from that copy. ReadCount and ValueCount
 * give the input sizes for the two directions, and the public count functions return the same
 * numbers to callers. Styles with a fixed size ignore the length.
 */
#include "console/blocks/builtinencoding.h"

#include <cstring>

namespace {

// Every style reads at most this many bytes: the length is used modulo 256, and the
// fixed styles read up to four.
constexpr int kMaxBytes = 256;

uint32_t SevenBitNumber(const uint8_t* d, int count)
{
    uint32_t n = 0;
    for (int i = 0; i < count; ++i)
        n = n << 7 | (d[i] & 0x7F);
    return n;
}

uint32_t BigEndian(const uint8_t* v, int count)
{
    uint32_t n = 0;
    for (int i = 0; i < count; ++i)
        n = n << 8 | v[i];
    return n;
}

void PutBigEndian(uint32_t n, uint8_t* dst, int count)
{
    for (int i = count - 1; i >= 0; --i, n >>= 8)
        dst[i] = uint8_t(n);
}

// Fills from the last byte back, so the most significant group comes first: 16384 in three bytes
// gives 01 00 00. Bits above 7 * count are dropped.
void PutSevenBit(uint32_t n, uint8_t* dst, int count)
{
    for (int i = count - 1; i >= 0; --i, n >>= 7)
        dst[i] = uint8_t(n & 0x7F);
}

// A copy of the source, so that writing into the same buffer reads the old bytes.
struct Source {
    Source(const uint8_t* src, int count) { std::memcpy(bytes, src, size_t(count)); }
    uint8_t bytes[kMaxBytes + 4] = {};
};

int ReadCount(int style, int length)
{
    switch (style) {
    case 1:
    case 8:
        return 4;
    case 2:
    case 3:
    case 4:
        return 2;
    case 7:
        return 3;
    default:
        return length;
    }
}

// Bytes of the value form: what decoding writes and encoding reads.
int ValueCount(int style, int length)
{
    switch (style) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 6:
        return length / 2;
    default:
        return ReadCount(style, length);
    }
}

}  // namespace

int BuiltInValueCount(int style, int length)
{
    return ValueCount(style, length & 0xFF);
}

int BuiltInByteCount(int style, int length)
{
    return ReadCount(style, length & 0xFF);
}

int DecodeValue(int style, const uint8_t* src, uint8_t* dst, int length)
{
    // A length of 256 becomes 0 here, which keeps the copy within Source and makes the
    // length-driven styles write nothing.
    length &= 0xFF;
    // Fixed styles read their full count even for a smaller length, so src must hold that many
    // bytes: four for style 1 with length 1.
    const Source s(src, ReadCount(style, length));
    const uint8_t* d = s.bytes;
    switch (style) {
    case 1:
        // The cast drops the high nibble of the first byte of a pair: 03 0C 01 05 becomes 3C 15.
        dst[0] = uint8_t(d[0] << 4 | (d[1] & 0x0F));
        dst[1] = uint8_t(d[2] << 4 | (d[3] & 0x0F));
        break;
    case 2:
        dst[0] = uint8_t(d[0] << 4 | (d[1] & 0x0F));
        break;
    case 3:
        dst[0] = uint8_t((d[0] & 0x07) | (d[1] >> 7));
        dst[1] = uint8_t(d[1] & 0x7F);
        break;
    case 4: {
        // Two 7-bit bytes form a 14-bit number: 02 05 is 2 * 128 + 5 = 261, written as 01 05.
        const int n = d[0] * 128 + d[1];
        dst[0] = uint8_t((n >> 8) & 0x3F);
        dst[1] = uint8_t(n & 0xFF);
        break;
    }
    case 5:
        for (int i = 0; i < length; ++i)
            dst[i] = d[i] & 0x7F;
        break;
    case 6:
        // With an odd length the last device byte has no partner and is ignored; length 5 writes
        // two value bytes.
        for (int i = 0; i < length / 2; ++i)
            dst[i] = uint8_t(d[2 * i] << 4 | (d[2 * i + 1] & 0x0F));
        break;
    case 7:
        PutBigEndian(SevenBitNumber(d, 3), dst, 3);
        break;
    case 8:
        PutBigEndian(SevenBitNumber(d, 4), dst, 4);
        break;
    default:
        std::memmove(dst, d, size_t(length));
        break;
    }
    return 1;
}

int EncodeValue(int style, const uint8_t* src, uint8_t* dst, int length)
{
    length &= 0xFF;
    const Source s(src, ValueCount(style, length));
    const uint8_t* v = s.bytes;
    switch (style) {
    case 1:
        dst[0] = v[0] >> 4;
        dst[1] = v[0] & 0x0F;
        dst[2] = v[1] >> 4;
        dst[3] = v[1] & 0x0F;
        break;
    case 2:
        dst[0] = v[0] >> 4;
        dst[1] = v[0] & 0x0F;
        break;
    case 3:
        dst[0] = uint8_t((v[0] & 0x07) | (v[1] >> 7));
        dst[1] = v[1] & 0x7F;
        break;
    case 4: {
        // 01 05 is 261, which splits into 261 >> 7 = 2 and 261 & 0x7F = 5.
        const int n = v[0] * 256 + v[1];
        dst[0] = uint8_t((n >> 7) & 0x7F);
        dst[1] = uint8_t(n & 0x7F);
        break;
    }
    case 5:
        for (int i = 0; i < length; ++i)
            dst[i] = v[i] & 0x7F;
        break;
    case 6:
        // The inverse of decoding: each value byte becomes two nibble bytes.
        for (int i = 0; i < length / 2; ++i) {
            dst[2 * i] = v[i] >> 4;
            dst[2 * i + 1] = v[i] & 0x0F;
        }
        break;
    case 7:
        PutSevenBit(BigEndian(v, 3), dst, 3);
        break;
    case 8:
        // Four 7-bit bytes hold 28 bits, so the top four bits of the value are not kept.
        PutSevenBit(BigEndian(v, 4), dst, 4);
        break;
    default:
        std::memmove(dst, v, size_t(length));
        break;
    }
    return 1;
}
