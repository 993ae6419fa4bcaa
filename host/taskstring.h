#pragma once
// Wide strings that the host hands across an interface.
#include <QString>

// A zero-terminated UTF-16 copy from CoTaskMemAlloc for the receiver to free; null when the
// allocation fails.
char16_t* HostTaskString(const QString& text);
// Takes a string from CoTaskMemAlloc (or null): its text, the block freed.
QString HostAdoptTaskString(char16_t* text);
