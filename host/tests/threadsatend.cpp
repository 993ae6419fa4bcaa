// Every host test program checks at its end that no thread it started still runs.
#include "platform/closerthread.h"
#include "platform/threadstop.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEndLimitMs = 20000;

class NoThreadOutlivesTheTests final : public ::testing::Environment {
public:
    void TearDown() override
    {
        EXPECT_TRUE(WaitForCloserThread(kEndLimitMs, "host tests"));
        EXPECT_EQ(ReapLeftThreads(), 0) << "a thread was left running";
    }
};

const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new NoThreadOutlivesTheTests);

} // namespace
