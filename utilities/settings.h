#pragma once
// The editor's one settings file. TERLA_SETTINGS names it; without that variable it is
// "terla/settings.ini" under the user's configuration folder.
#include "rack_xdk21_utilities_export.h"

#include <QString>

#include <memory>

class QSettings;

namespace NS_Utilities {

// The path openSettings() opens; TERLA_SETTINGS when set and not empty.
RACK_XDK21_UTILITIES_EXPORT QString settingsFilePath();

// The settings file in INI format. Each call gives an object of its own; QSettings keeps
// objects on the same file in step within the process and writes back on destruction.
RACK_XDK21_UTILITIES_EXPORT std::unique_ptr<QSettings> openSettings();

} // namespace NS_Utilities
