#pragma once
// A plug-in's state as the host keeps it in its project: the bytes its IPersistStream writes.
#include "terla_host_export.h"

#include "platform/unknown.h"

#include <QByteArray>

// Most the host takes from one plug-in's save.
constexpr uint64_t HostStateLimit = 16u * 1024u * 1024u;

// Asks component to save into a memory stream bounded by HostStateLimit. Anything but S_OK
// from the save (a short write answers S_FALSE) is the result, and *state is left empty.
TERLA_HOST_EXPORT HRESULT HostSaveState(IUnknown* component, QByteArray* state);
// Hands component a memory stream over state; the result of its Load.
TERLA_HOST_EXPORT HRESULT HostLoadState(IUnknown* component, const QByteArray& state);
