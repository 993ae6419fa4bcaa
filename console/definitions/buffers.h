#pragma once
// Buffers that loaders keep from what they read. A buffer belongs to the record
// that keeps its pointer and is released with FreeBuffer.
#include "rack_xdk21_console_export.h"

#include <QByteArray>

#include <cstdint>

// `len` zeroed bytes into *out (at least one byte, so a 0-length buffer is not null);
// 0 for a negative length or when out of memory.
RACK_XDK21_CONSOLE_EXPORT int AllocBuffer(uint8_t** out, int len);
RACK_XDK21_CONSOLE_EXPORT int AllocBuffer(char** out, int len);

// n bytes from the next 2n hex digits of `text`; nothing for n <= 0. Answers 0, and
// writes nothing, when `text` holds fewer than 2n characters or a pair is not hex.
RACK_XDK21_CONSOLE_EXPORT int HexStringToBytes(const char* text, uint8_t* dst, int n);

// AllocBuffer, then HexStringToBytes; on failure *out is null.
RACK_XDK21_CONSOLE_EXPORT int AllocHexBytes(const char* text, uint8_t** out, int len);
// AllocBuffer, then CopyStringN.
RACK_XDK21_CONSOLE_EXPORT int AllocCopyString(const char* text, char** out, int len);

// At most len - 1 characters and a NUL, the rest of `dst` filled with NULs;
// nothing for len <= 0.
RACK_XDK21_CONSOLE_EXPORT void CopyStringN(const char* text, char* dst, int len);

RACK_XDK21_CONSOLE_EXPORT void FreeBuffer(void* p);

// n bytes from hex digits as a byte array; false (and `out` untouched) as HexStringToBytes.
RACK_XDK21_CONSOLE_EXPORT bool HexBytes(const char* text, int n, QByteArray* out);
