/*
 * Allocates zeroed buffers, decodes hex text into bytes and copies strings so that they always end
 * in a NUL. The hex decoder checks its whole input before it writes, and the allocating and
 * byte-array variants build on that, so a bad digit gives no half-filled result. Allocated memory
 * comes from calloc and goes back through FreeBuffer.
 */
#include "console/definitions/buffers.h"

#include <cstdlib>
#include <cstring>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

template <typename T>
int Allocate(T** out, int len)
{
    if (!out || len < 0)
        return 0;
    *out = static_cast<T*>(std::calloc(size_t(len > 0 ? len : 1), 1));
    return *out ? 1 : 0;
}

}  // namespace

int AllocBuffer(uint8_t** out, int len) { return Allocate(out, len); }

int AllocBuffer(char** out, int len) { return Allocate(out, len); }

int HexStringToBytes(const char* text, uint8_t* dst, int n)
{
    if (n <= 0)
        return 1;
    if (!text || !dst || std::strlen(text) < size_t(n) * 2)
        return 0;
    for (int i = 0; i < 2 * n; ++i) {
        if (HexDigit(text[i]) < 0)
            return 0;
    }
    // The first digit is the high half: "7F" gives 7 << 4 | 15 = 127.
    for (int i = 0; i < n; ++i)
        dst[i] = uint8_t(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
    return 1;
}

int AllocHexBytes(const char* text, uint8_t** out, int len)
{
    if (!AllocBuffer(out, len))
        return 0;
    if (HexStringToBytes(text, *out, len))
        return 1;
    FreeBuffer(*out);
    *out = nullptr;
    return 0;
}

int AllocCopyString(const char* text, char** out, int len)
{
    if (!AllocBuffer(out, len))
        return 0;
    CopyStringN(text, *out, len);
    return 1;
}

void CopyStringN(const char* text, char* dst, int len)
{
    if (!dst || len <= 0)
        return;
    std::strncpy(dst, text ? text : "", size_t(len));
    // strncpy adds no NUL when the text fills dst, so the last byte is overwritten: "abcd" with
    // len 4 gives "abc".
    dst[len - 1] = '\0';
}

void FreeBuffer(void* p)
{
    if (p)
        std::free(p);
}

bool HexBytes(const char* text, int n, QByteArray* out)
{
    QByteArray bytes(n > 0 ? n : 0, '\0');
    if (!HexStringToBytes(text, reinterpret_cast<uint8_t*>(bytes.data()), n))
        return false;
    *out = bytes;
    return true;
}
