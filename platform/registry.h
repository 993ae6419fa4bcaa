#pragma once
// The registry functions that self-registration and class creation use. The registry is
// kept in one file: $TERLA_REGISTRY, else "terla/registry.json" in the user's config
// folder. Key and value names are compared without regard to case and stored as first
// written. Every call may come from any thread; each change is written through at once,
// and a failed write leaves the old file (and the registry) as it was.
// The three roots are separate trees. Access rights are accepted and not checked.
#include "terla_platform_export.h"

#include "platform/winerror.h"
#include "platform/wintypes.h"

#include <string>

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000u});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001u});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002u});

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Access rights and options.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// Dispositions answered by RegCreateKeyExW.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Longest key name component, in characters.
constexpr int RegistryKeyNameLimit = 255;

// Sub-keys are paths of names separated by '\'; a null or empty path names the key
// itself. ERROR_BAD_PATHNAME for a path that starts with '\' or holds an empty name,
// ERROR_INVALID_HANDLE for a handle that names no open key, ERROR_KEY_DELETED when
// the key of a handle has been deleted, ERROR_BADDB when the file cannot be read,
// ERROR_CANTWRITE when it cannot be written.

// Opens the key, creating it and any missing keys above it.
TERLA_PLATFORM_EXPORT LSTATUS RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass,
                                              DWORD options, REGSAM access, void* security, HKEY* result,
                                              DWORD* disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
TERLA_PLATFORM_EXPORT LSTATUS RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM access,
                                            HKEY* result);
TERLA_PLATFORM_EXPORT LSTATUS RegCloseKey(HKEY key);

// A null or empty name is the key's default value. The bytes are stored as given
// (string values with their terminating zero, as the caller counts them).
TERLA_PLATFORM_EXPORT LSTATUS RegSetValueExW(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type,
                                             const BYTE* data, DWORD size);
// With data null, *size gets the byte count; with a buffer smaller than the value,
// ERROR_MORE_DATA and *size the count needed. ERROR_FILE_NOT_FOUND for a missing value.
TERLA_PLATFORM_EXPORT LSTATUS RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type,
                                               BYTE* data, DWORD* size);
TERLA_PLATFORM_EXPORT LSTATUS RegDeleteValueW(HKEY key, const char16_t* valueName);

// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED while it has, and for a root).
TERLA_PLATFORM_EXPORT LSTATUS RegDeleteKeyW(HKEY key, const char16_t* subKey);

// Sub-key number index in name order (case-insensitive). *nameLength holds the buffer's
// size in characters and gets the name's length without its zero; ERROR_MORE_DATA when
// it does not fit, ERROR_NO_MORE_ITEMS past the last. The class is always empty and the
// last write time is not kept (zero).
TERLA_PLATFORM_EXPORT LSTATUS RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength,
                                            DWORD* reserved, char16_t* keyClass, DWORD* classLength,
                                            FILETIME* lastWrite);
// Value number index in the order the values were first written; name as above, type
// and data as RegQueryValueExW.
TERLA_PLATFORM_EXPORT LSTATUS RegEnumValueW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength,
                                            DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

// The file the registry is kept in now.
TERLA_PLATFORM_EXPORT std::string RegistryFilePath();
