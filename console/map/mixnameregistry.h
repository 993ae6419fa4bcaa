#pragma once
// The built-in table of block and parameter names of the multi map, shared by every
// memory-API object of the process through a reference count.
#include "rack_xdk21_console_export.h"

#include <cstdint>
#include <cstring>
#include <map>

// A code above 255 holds the element in its high byte and a fixed instance in its low
// byte; a code up to 255 is the element alone, the instance coming from the caller.
// A table ends with a row whose name is null.
struct NameRegistryRow {
    const char* name;
    uint16_t code;
    uint8_t parameter;
    uint8_t reserved;
    uint8_t size;
};

struct RegistryNameLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using MixNameRegistry = std::map<const char*, const NameRegistryRow*, RegistryNameLess>;

// What a lookup gives.
struct NamedAddressRow {
    uint16_t code = 0;
    uint8_t parameter = 0;
    uint8_t size = 0;
};

// Both answer the reference count after the change.
RACK_XDK21_CONSOLE_EXPORT int acquireNameRegistry();
RACK_XDK21_CONSOLE_EXPORT int releaseNameRegistry();

// The table of `block`, or null; searches `registry` by strcmp.
RACK_XDK21_CONSOLE_EXPORT const NameRegistryRow* findRegistryBlock(const MixNameRegistry& registry,
                                                                    const char* block);

// Without a parameter name the block's first row. False while no reference is held,
// or when the block or the parameter is unknown; `row` is then untouched.
RACK_XDK21_CONSOLE_EXPORT bool lookupNamedAddress(NamedAddressRow* row, const char* block,
                                                  const char* parameter);
// The same over the voice blocks' names (normal, drum and plug-in voice blocks), kept
// apart from the mix registry: a name resolver asks it when the mix registry has no
// such block.
RACK_XDK21_CONSOLE_EXPORT bool lookupVoiceNamedAddress(NamedAddressRow* row, const char* block,
                                                       const char* parameter);
