#pragma once
// The library's counts of live objects and of server locks, which decide DllCanUnloadNow.
#include <cstdint>

namespace ServerCounts {

void addObject();
// Called by the post routine of a disposed object, once the application object is gone.
void removeObject();
// LockServer: a lock adds one; an unlock takes one away, never below zero.
void lock(bool take);
bool canUnload();
int32_t objects();

} // namespace ServerCounts
