#include "transport/tests/testtransport.h"

#include <gtest/gtest.h>

#include <thread>

TEST(PushThread, InputFromAnotherThreadIsDrainedAndAssembled)
{
    auto* transport = new TestTransport;
    Recorder recorder;
    transport->registerMIDIobserver(&recorder);
    transport->startPusherThread();
    transport->startPusherThread();

    std::thread driver([transport] {
        transport->inject({0xF0, 0x7D, 0x10});
        transport->inject({0x90, 0x3C, 0x7F});
        transport->inject({0x42, 0xF7});
    });
    driver.join();
    ASSERT_TRUE(recorder.waitFor(2));
    const std::vector<Delivery> expected = {
        {{0x90, 0x3C, 0x7F}, true, false},
        {{0xF0, 0x7D, 0x10, 0x42, 0xF7}, true, false},
    };
    EXPECT_EQ(recorder.seen(), expected);

    // Woken again after it drained everything.
    transport->inject({0xF0, 0x01, 0xF7});
    ASSERT_TRUE(recorder.waitFor(3));
    EXPECT_EQ(recorder.seen().back(), (Delivery {{0xF0, 0x01, 0xF7}, true, false}));

    transport->stopPusherThread();
    transport->stopPusherThread();
    transport->inject({0xF0, 0x02, 0xF7});
    EXPECT_EQ(recorder.seen().size(), 3u);
    transport->Release();
}

TEST(PushThread, ReleaseWhileRunningStopsTheThread)
{
    auto* transport = new TestTransport;
    Recorder recorder;
    transport->registerMIDIobserver(&recorder);
    transport->startPusherThread();
    transport->inject({0xF0, 0x03, 0xF7});
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(transport->Release(), 0u);
}
