/*
 * Adds, compares and parses parameter addresses held as byte strings, checking lengths first so
 * that addresses of different widths never mix.
 */
#include "console/map/prmaddress.h"

#include "console/definitions/buffers.h"

#include <cstring>

bool AddAddress(QByteArray* address, const QByteArray& step)
{
    if (address->size() != step.size())
        return false;
    unsigned carry = 0;
    for (qsizetype i = address->size() - 1; i >= 0; --i) {
        // The casts keep bytes above 7F from counting as negative. Adding 00 01 to 01 FF gives 100
        // in the last byte: 00 is stored and the carry makes the first byte 02.
        const unsigned sum = uint8_t(address->at(i)) + uint8_t(step.at(i)) + carry;
        (*address)[i] = char(sum & 0xFF);
        carry = sum >> 8;
    }
    return true;
}

bool SameAddress(const QByteArray& address, const uint8_t* other, int length)
{
    return other != nullptr && length > 0 && address.size() == length
        && std::memcmp(address.constData(), other, size_t(length)) == 0;
}

bool ReadHexAddress(const char* token, int length, QByteArray* out)
{
    return token != nullptr && length > 0 && std::strlen(token) == size_t(2 * length) && HexBytes(token, length, out);
}
