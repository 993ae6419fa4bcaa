#pragma once
// Class identifiers as text, and fresh GUIDs.
#include "terla_platform_export.h"

#include "platform/guid.h"
#include "platform/hresult.h"

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, zero-terminated, in memory from
// CoTaskMemAlloc that the caller frees with CoTaskMemFree. E_INVALIDARG for a null text,
// E_OUTOFMEMORY when the allocation fails (*text is then null).
TERLA_PLATFORM_EXPORT HRESULT StringFromCLSID(REFCLSID clsid, char16_t** text);
// Length of that text without its terminating zero.
constexpr int CLSIDTextLength = 38;

// The inverse, accepting either case. Malformed text answers CO_E_CLASSSTRING and
// leaves *clsid GUID_NULL; a null text gives GUID_NULL and S_OK, a null clsid E_INVALIDARG.
TERLA_PLATFORM_EXPORT HRESULT CLSIDFromString(const char16_t* text, CLSID* clsid);

// A random (version 4) GUID. E_INVALIDARG for a null guid, E_FAIL when the system has no randomness.
TERLA_PLATFORM_EXPORT HRESULT CoCreateGuid(GUID* guid);
