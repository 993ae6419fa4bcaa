/*
 * Wraps malloc and free for task memory and counts live blocks atomically, so that threads may
 * allocate and free at once.
 */
#include "platform/comalloc.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<int64_t> liveBlocks{0};
}

void* CoTaskMemAlloc(size_t size)
{
    // malloc(0) may return null, which a caller would take for a failed allocation.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block)
        ++liveBlocks;
    return block;
}

void CoTaskMemFree(void* block)
{
    if (!block)
        return;
    std::free(block);
    --liveBlocks;
}

int64_t CoTaskMemLiveBlocks() { return liveBlocks.load(); }
