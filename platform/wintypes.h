#pragma once
// The plain Windows scalar types that COM interfaces are written in, with fixed widths.
#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using ULONG = uint32_t;
using LCID = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;

// Some C headers define these as macros; theirs then serve.
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif

// Wide strings are UTF-16.
using OLECHAR = char16_t;
using LPOLESTR = char16_t*;
using LPCOLESTR = const char16_t*;

// 100-nanosecond ticks since 1601-01-01 UTC.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
