#pragma once
// A parameter named by message type and address, and the big-endian address arithmetic
// that repeated definitions (parts, group members) step with.
#include "rack_xdk21_console_export.h"

#include <QByteArray>

#include <cstdint>

struct PRM_ADDRESS {
    int type = 0;        // message type index
    QByteArray address;  // the address length of its definition
};

// `address` += `step` as big-endian numbers: carry from the last byte towards the first,
// a carry out of the first byte dropped. False, and nothing changed, when the lengths differ.
RACK_XDK21_CONSOLE_EXPORT bool AddAddress(QByteArray* address, const QByteArray& step);

// Whether `address` is exactly the `length` bytes at `other`.
RACK_XDK21_CONSOLE_EXPORT bool SameAddress(const QByteArray& address, const uint8_t* other, int length);

// A hex token of exactly `length` bytes (2 x length digits); false, `out` untouched, otherwise.
RACK_XDK21_CONSOLE_EXPORT bool ReadHexAddress(const char* token, int length, QByteArray* out);
