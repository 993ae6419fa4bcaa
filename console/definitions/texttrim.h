#pragma once
#include "rack_xdk21_console_export.h"

#include <QString>

// Removes white space from the end of `text`, in place.
RACK_XDK21_CONSOLE_EXPORT void TrimTrailingBlanks(QString& text);
