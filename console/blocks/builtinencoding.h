#pragma once
// The value encodings built into the program: device bytes to big-endian value bytes
// and back. Source and destination may be the same buffer.
#include "rack_xdk21_console_export.h"

#include <cstdint>

// Styles 1 to 8; any other style copies `length` bytes. Always 1.
RACK_XDK21_CONSOLE_EXPORT int DecodeValue(int style, const uint8_t* src, uint8_t* dst, int length);
RACK_XDK21_CONSOLE_EXPORT int EncodeValue(int style, const uint8_t* src, uint8_t* dst, int length);
// Bytes of a parameter's value form under a style: fewer than `length` for the styles whose
// device form is longer (1, 2 and 6).
RACK_XDK21_CONSOLE_EXPORT int BuiltInValueCount(int style, int length);
// The most bytes a style reads or writes on either side for a parameter of `length` bytes;
// a parameter shorter than that cannot take the style.
RACK_XDK21_CONSOLE_EXPORT int BuiltInByteCount(int style, int length);
