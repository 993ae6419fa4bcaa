#pragma once
// The port record and port list handed to callers: the number (from 1; 0 no port), the
// identity, and the name as zero-terminated UTF-16. The array and every name come from
// CoTaskMemAlloc and belong to the receiver. The layout is this platform's natural one;
// the host's port list uses the same.
#include "platform/guid.h"

#include <cstddef>
#include <cstdint>

struct MIDIPortRecord {
    int32_t number;
    GUID id;
    char16_t* name;
};
static_assert(offsetof(MIDIPortRecord, number) == 0, "natural layout");
static_assert(offsetof(MIDIPortRecord, id) == 4, "natural layout");
static_assert(offsetof(MIDIPortRecord, name) == (sizeof(void*) == 8 ? 24 : 20), "natural layout");
static_assert(sizeof(MIDIPortRecord) == (sizeof(void*) == 8 ? 32 : 24), "natural layout");

struct MIDIPortList {
    uint32_t count;
    MIDIPortRecord* ports;
};
static_assert(offsetof(MIDIPortList, ports) == sizeof(void*), "natural layout");
