#pragma once
// The kind of a document or library by the extension of its name.
#include "rack_xdk21_console_export.h"

#include <QString>

// By the last three characters, in lower case: 0-5, -1 for anything else.
RACK_XDK21_CONSOLE_EXPORT int DocumentKindFromExtension(const QString& name);
