#pragma once
// The process-wide cache of parsed definition files.
#include "console/inifiledata.h"

#include <memory>

// The parsed file of `path` (as given, case-sensitive), parsed on first use;
// null when the file could not be opened then, and for ever after.
RACK_XDK21_CONSOLE_EXPORT std::shared_ptr<const CIniFileData> OpenCachedFile(const QString& path);
