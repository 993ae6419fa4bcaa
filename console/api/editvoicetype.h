#pragma once
// The voice type that a voice category's name stands for.
#include "rack_xdk21_console_export.h"

#include <QString>

// A name containing "Norm" is type 0 ("Normal"), one containing "Drum" type 1 ("Drum"),
// any other type 2 ("Plugin"); case matters. The type's name goes to `typeName` when given.
RACK_XDK21_CONSOLE_EXPORT int EditVoiceTypeOf(const QString& categoryName, QString* typeName);
