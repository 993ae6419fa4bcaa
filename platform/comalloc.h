#pragma once
// Task memory that crosses a COM interface: allocated by one side, freed by the other.
#include "terla_platform_export.h"

#include <cstddef>
#include <cstdint>

TERLA_PLATFORM_EXPORT void* CoTaskMemAlloc(size_t size);
TERLA_PLATFORM_EXPORT void CoTaskMemFree(void* block);
// Blocks handed out by CoTaskMemAlloc and not yet freed (for tests).
TERLA_PLATFORM_EXPORT int64_t CoTaskMemLiveBlocks();
