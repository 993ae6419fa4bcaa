#pragma once
// A GUID written from its parts, usable wherever a GUID, IID or CLSID reference is asked for.
#include "platform/guid.h"

#include <cstdint>

struct Z_GUID : GUID {
    constexpr Z_GUID()
        : GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}
    {
    }
    constexpr Z_GUID(const GUID& guid)
        : GUID(guid)
    {
    }
    constexpr Z_GUID(uint32_t data1, uint16_t data2, uint16_t data3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                     uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7)
        : GUID{data1, data2, data3, {b0, b1, b2, b3, b4, b5, b6, b7}}
    {
    }
    constexpr Z_GUID(const Z_GUID&) = default;
    constexpr Z_GUID& operator=(const Z_GUID&) = default;
};
static_assert(sizeof(Z_GUID) == sizeof(GUID), "Z_GUID must keep the GUID layout");
