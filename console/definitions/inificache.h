#pragma once
// The process-wide cache of parsed definition files.
#include "console/definitions/inifiledata.h"

#include <memory>

// The parsed file of `path` (as given, case-sensitive), parsed on first use;
// null when the file could not be opened then, and for ever after.
RACK_XDK21_CONSOLE_EXPORT std::shared_ptr<const CIniFileData> OpenCachedFile(const QString& path);

// Drops the cached parse of `path`, so that the next open parses the file again. For
// tools and tests that rewrite one file; readers that hold the old parse keep it.
RACK_XDK21_CONSOLE_EXPORT void ForgetCachedFile(const QString& path);

// Parses `text` as the file of `path` and caches it in place of the file, for tools and
// fuzz runs that hand a definition over from memory.
RACK_XDK21_CONSOLE_EXPORT void CacheFileText(const QString& path, const QByteArray& text);
