#pragma once
// Where the two maps' definition files, the surface files and the presets file live.
// Spelt as the device's software spells them; resolved without regard to case.
#include "rack_xdk21_console_export.h"

#include <QString>

// Folders end in "/".
RACK_XDK21_CONSOLE_EXPORT QString MultiMapFolder();
RACK_XDK21_CONSOLE_EXPORT QString VoiceMapFolder();
inline constexpr const char kMultiMapFile[] = "LQTERLA-RACK";
inline constexpr const char kVoiceMapFile[] = "TERLA-RACK";
// Without a trailing "/".
RACK_XDK21_CONSOLE_EXPORT QString SurfaceFolder();
RACK_XDK21_CONSOLE_EXPORT QString PresetFilePath();
