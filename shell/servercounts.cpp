/*
 * Keeps two atomic counters, one of objects and one of locks, and allows unloading only while both
 * read zero.
 */
#include "shell/servercounts.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_objects {0};
std::atomic<int32_t> g_locks {0};

void decrementAboveZero(std::atomic<int32_t>& count)
{
    int32_t value = count.load();
    // A failed exchange reloads value, so the loop tests for zero again before each retry.
    while (value > 0 && !count.compare_exchange_weak(value, value - 1)) { }
}

} // namespace

namespace ServerCounts {

void addObject()
{
    ++g_objects;
}

void removeObject()
{
    decrementAboveZero(g_objects);
}

void lock(bool take)
{
    if (take)
        ++g_locks;
    else
        decrementAboveZero(g_locks);
}

bool canUnload()
{
    return g_objects.load() == 0 && g_locks.load() == 0;
}

int32_t objects()
{
    return g_objects.load();
}

} // namespace ServerCounts
