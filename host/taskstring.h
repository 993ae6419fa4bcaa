#pragma once
// Wide strings that the host hands across an interface.
#include "terla_host_export.h"

#include <QString>

// A zero-terminated UTF-16 copy from CoTaskMemAlloc for the receiver to free; null when the
// allocation fails.
TERLA_HOST_EXPORT char16_t* HostTaskString(const QString& text);
// Takes a string from CoTaskMemAlloc (or null): its text, the block freed.
TERLA_HOST_EXPORT QString HostAdoptTaskString(char16_t* text);
