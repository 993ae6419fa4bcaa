#pragma once
// Numbers and addresses in the fields of the surface definition file.
#include "rack_xdk21_console_export.h"

#include <QByteArray>

#include <cstdint>

// Separators of the items that allow blanks between fields.
inline constexpr const char kBlankDelimiters[] = " ,\t\n";
inline constexpr const char kLineDelimiters[] = ",\n";
// Every parameter address of the surface is three bytes.
inline constexpr int kSurfaceAddressLength = 3;

// Decimal, optionally signed; 0 for a field that holds no number.
RACK_XDK21_CONSOLE_EXPORT int ScanInt(const QByteArray& field);
// Hexadecimal; 0 for a field that holds no number.
RACK_XDK21_CONSOLE_EXPORT uint32_t ScanHex(const QByteArray& field);
// Three bytes from six hexadecimal digits.
RACK_XDK21_CONSOLE_EXPORT bool ScanAddress(const QByteArray& field, QByteArray* address);
// An item message "count,hex" (comma or newline between the fields): the bytes, when the
// count is the number of hexadecimal digit pairs that follow it.
RACK_XDK21_CONSOLE_EXPORT bool ItemMessageBytes(const QByteArray& text, QByteArray* bytes);
