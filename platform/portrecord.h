#pragma once
// The MIDI port record and port list that cross between the host, the shell and the
// transport: the number (from 1; 0 no port), the identity, and the name as
// zero-terminated UTF-16. The array and every name come from CoTaskMemAlloc and belong
// to the receiver. The layout is this platform's natural one.
#include "platform/comalloc.h"
#include "platform/guid.h"

#include <cstddef>
#include <cstdint>

struct PortRecord {
    int32_t number;
    GUID id;
    char16_t* name;
};
static_assert(offsetof(PortRecord, number) == 0, "natural layout");
static_assert(offsetof(PortRecord, id) == 4, "natural layout");
static_assert(offsetof(PortRecord, name) == (sizeof(void*) == 8 ? 24 : 20), "natural layout");
static_assert(sizeof(PortRecord) == (sizeof(void*) == 8 ? 32 : 24), "natural layout");

struct PortList {
    uint32_t count;
    PortRecord* ports;
};
static_assert(offsetof(PortList, ports) == sizeof(void*), "natural layout");

// Frees what a port list holds and leaves it empty.
inline void FreePortList(PortList* list)
{
    if (!list)
        return;
    for (uint32_t i = 0; list->ports && i < list->count; ++i)
        CoTaskMemFree(list->ports[i].name);
    CoTaskMemFree(list->ports);
    list->count = 0;
    list->ports = nullptr;
}
