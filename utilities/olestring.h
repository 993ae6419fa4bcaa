#pragma once
// Text handed across a COM interface: zero-terminated UTF-16 in task memory, which the
// receiver frees with CoTaskMemFree.
#include "rack_xdk21_utilities_export.h"

#include <QString>

// A copy of the text; an empty string for a null or empty text; null when the memory
// cannot be had.
RACK_XDK21_UTILITIES_EXPORT char16_t* CreateOLEString(const QString& text);
// The same for a zero-terminated wide string; an empty string for null.
RACK_XDK21_UTILITIES_EXPORT char16_t* CreateOLEString(const char16_t* text);
