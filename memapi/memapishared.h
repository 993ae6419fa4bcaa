#pragma once
// What a memory API shares with its proxies and with posted observer events, so that
// either may outlive the other: the API lock, the observer registry and whether the API
// still serves.
#include "memapi/observerregistry.h"

#include <QRecursiveMutex>

struct MemAPIShared {
    QRecursiveMutex lock;
    ObserverRegistry registry; // guarded by lock
    bool alive = true;         // guarded by lock; false once the API terminated
};
