/*
 * Allocates and frees task memory and checks that the process-wide count of live blocks follows,
 * measured from its value at the start.
 */
#include "platform/comalloc.h"

#include <gtest/gtest.h>

TEST(CoTaskMem, CounterFollowsAllocationsAndFrees)
{
    const int64_t before = CoTaskMemLiveBlocks();
    void* a = CoTaskMemAlloc(16);
    // A block of zero bytes still has an address and is counted.
    void* b = CoTaskMemAlloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CoTaskMemLiveBlocks(), before + 2);
    CoTaskMemFree(a);
    CoTaskMemFree(nullptr);
    EXPECT_EQ(CoTaskMemLiveBlocks(), before + 1);
    CoTaskMemFree(b);
    EXPECT_EQ(CoTaskMemLiveBlocks(), before);
}
