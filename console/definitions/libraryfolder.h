#pragma once
// Where the console library and its definition data live.
#include "rack_xdk21_console_export.h"

#include <QString>

// The folder that holds the console library, '/'-separated, without a trailing separator.
RACK_XDK21_CONSOLE_EXPORT QString LibraryFolder();

// Environment variable that points the data folder elsewhere (tests, tools).
inline constexpr const char kDataFolderVariable[] = "TERLA_DATA_FOLDER";

// The definition data folder: the one set by SetDataFolder, else the one named by
// TERLA_DATA_FOLDER, else "QREditor" beside the console library.
RACK_XDK21_CONSOLE_EXPORT QString DataFolder();
// An empty folder goes back to the environment or the default.
RACK_XDK21_CONSOLE_EXPORT void SetDataFolder(const QString& folder);

// `relative` (separated by '/' or '\') under the data folder, each component matched
// without regard to case against what is on disk; a component that does not exist is
// kept as written, so files to be created can be named too. Empty for an absolute path,
// a ".." component, or an existing path whose real location lies outside the folder.
RACK_XDK21_CONSOLE_EXPORT QString ResolveDataPath(const QString& relative);
