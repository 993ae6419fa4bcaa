/*
 * Converts 16-byte class identifiers to and from their braced hex text and makes random ones.
 * Writing and reading follow the same two offset tables, so the layout of the text is stated once
 * for both. The text is treated as five hex groups, each carried through a 64-bit number, which
 * keeps the byte order of the machine out of the result. Parsing builds its answer in a local
 * value and hands it over only after the closing brace and the terminating zero have been checked.
 */
#include "platform/clsid.h"

#include "platform/comalloc.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <cstddef>

namespace {

constexpr char16_t hexDigits[] = u"0123456789ABCDEF";

// Byte order of the text: Data1, Data2, Data3 as numbers, then Data4 byte by byte.
// Each entry is one hex-digit group and where its bytes go.
struct Group {
    int textOffset;
    int digits;
};
// The offsets count from the opening brace at 0. The last group takes 25 to 36, which leaves 37
// for the closing brace and gives the text length of 38.
constexpr Group groups[] = {{1, 8}, {10, 4}, {15, 4}, {20, 4}, {25, 12}};
constexpr int dashOffsets[] = {9, 14, 19, 24};

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Fills the group from its last digit backwards, so short values keep their leading zeros: 0x1F in
// four digits becomes "001F".
void WriteHex(char16_t* out, uint64_t value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = hexDigits[value & 0xF];
        value >>= 4;
    }
}

// Leaves *value alone on failure. A terminating zero is no hex digit, so text that ends early
// stops the loop before anything behind it is read.
bool ReadHex(const char16_t* in, int digits, uint64_t* value)
{
    uint64_t result = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexValue(in[i]);
        if (digit < 0)
            return false;
        result = result << 4 | static_cast<uint64_t>(digit);
    }
    *value = result;
    return true;
}

// Data4 is an array of bytes, not a number, so the first byte must land highest to be printed
// first: 0xC0, 0x00 gives 0xC000.
uint64_t Data4High(const CLSID& id)
{
    return static_cast<uint64_t>(id.Data4[0]) << 8 | id.Data4[1];
}

uint64_t Data4Low(const CLSID& id)
{
    uint64_t value = 0;
    for (int i = 2; i < 8; ++i)
        value = value << 8 | id.Data4[i];
    return value;
}

} // namespace

HRESULT StringFromCLSID(REFCLSID clsid, char16_t** text)
{
    if (!text)
        return E_INVALIDARG;
    auto* out = static_cast<char16_t*>(CoTaskMemAlloc((CLSIDTextLength + 1) * sizeof(char16_t)));
    *text = out;
    if (!out)
        return E_OUTOFMEMORY;
    const uint64_t values[] = {clsid.Data1, clsid.Data2, clsid.Data3, Data4High(clsid), Data4Low(clsid)};
    out[0] = u'{';
    for (size_t i = 0; i < std::size(groups); ++i)
        WriteHex(out + groups[i].textOffset, values[i], groups[i].digits);
    for (int offset : dashOffsets)
        out[offset] = u'-';
    out[CLSIDTextLength - 1] = u'}';
    out[CLSIDTextLength] = 0;
    return S_OK;
}

HRESULT CLSIDFromString(const char16_t* text, CLSID* clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = GUID_NULL;
    if (!text)
        return S_OK;
    // Every character is checked in order, so the terminating zero stops the scan early.
    if (text[0] != u'{')
        return CO_E_CLASSSTRING;
    uint64_t values[std::size(groups)];
    for (size_t i = 0; i < std::size(groups); ++i) {
        if (!ReadHex(text + groups[i].textOffset, groups[i].digits, &values[i]))
            return CO_E_CLASSSTRING;
        // Dash i follows group i, and the last group has none. Checking it only after the group
        // has been read keeps the scan in text order.
        if (i < std::size(dashOffsets) && text[dashOffsets[i]] != u'-')
            return CO_E_CLASSSTRING;
    }
    if (text[CLSIDTextLength - 1] != u'}' || text[CLSIDTextLength] != 0)
        return CO_E_CLASSSTRING;
    CLSID result;
    result.Data1 = static_cast<uint32_t>(values[0]);
    result.Data2 = static_cast<uint16_t>(values[1]);
    result.Data3 = static_cast<uint16_t>(values[2]);
    result.Data4[0] = static_cast<uint8_t>(values[3] >> 8);
    result.Data4[1] = static_cast<uint8_t>(values[3]);
    // The last byte sits lowest in the number, so the bytes are peeled off from Data4[7] down to
    // Data4[2].
    for (int i = 7; i >= 2; --i) {
        result.Data4[i] = static_cast<uint8_t>(values[4]);
        values[4] >>= 8;
    }
    *clsid = result;
    return S_OK;
}

HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    uint8_t bytes[sizeof(GUID)];
    size_t filled = 0;
    // getrandom may be interrupted by a signal or give fewer bytes than asked, so the loop goes on
    // from what is already filled.
    while (filled < sizeof(bytes)) {
        const ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return E_FAIL;
        }
        filled += static_cast<size_t>(got);
    }
    std::memcpy(guid, bytes, sizeof(GUID));
    // Version 4 goes in the top four bits of Data3 and the variant, binary 10, in the top two of
    // Data4[0]: 0xABCD becomes 0x4BCD and 0xFF becomes 0xBF.
    guid->Data3 = static_cast<uint16_t>((guid->Data3 & 0x0FFF) | 0x4000);
    guid->Data4[0] = static_cast<uint8_t>((guid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}
