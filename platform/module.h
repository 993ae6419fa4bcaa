#pragma once
// Which loaded file (library or program) holds a given address.
#include "terla_platform_export.h"

#include <string>

// Full path of the file that holds the address; the main program's for null.
// Empty when the address lies in no loaded file.
TERLA_PLATFORM_EXPORT std::string ModuleFileName(const void* addressInside);
// The folder of that file, without a trailing separator.
TERLA_PLATFORM_EXPORT std::string ModuleFolder(const void* addressInside);
