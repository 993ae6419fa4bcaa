// The change queue: packing, deduplication, the draining cursor and concurrent writers.
#include "console/map/changequeue.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Address = std::tuple<int, int, int>;

// Empties the queue and returns the addresses in the order they came out, so a test can check
// order as well as content.
std::vector<Address> DrainAll(CChangeQueue& queue)
{
    std::vector<Address> out;
    int h, m, l;
    while (queue.Next(&h, &m, &l))
        out.emplace_back(h, m, l);
    return out;
}

TEST(ChangeQueue, KeyPacksElementParameterAndInstance)
{
    // The first argument goes to bit 20 and up, the third to bit 8 and the second to the low byte:
    // (2, 0x61, 0x15) gives 0x201561. An instance of 0x110 loses its high bit and becomes 0x10.
    EXPECT_EQ(CChangeQueue::Key(0x37, 3, 2), 0x37 << 20 | 0x002 << 8 | 0x03);
    EXPECT_EQ(CChangeQueue::Key(1, 5, 0), 0x100005);
    EXPECT_EQ(CChangeQueue::Key(2, 0x61, 0x15), 0x201561);
    EXPECT_EQ(CChangeQueue::Key(0x36, 0x110, 0), 0x36 << 20 | 0x10) << "only the low byte of the instance";
}

TEST(ChangeQueue, AKeyPendingTwiceCountsAndAlertsOnce)
{
    CChangeQueue queue;
    int alerts = 0;
    // The alert runs when a key becomes pending, not on every call, so a second Queue of a waiting
    // key is silent.
    queue.SetAlert([&] { ++alerts; });
    queue.Queue(1, 5, 0);
    queue.Queue(1, 5, 0);
    EXPECT_EQ(queue.PendingCount(), 1);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(DrainAll(queue), (std::vector<Address>{{1, 5, 0}}));
    EXPECT_EQ(queue.PendingCount(), 0);
    queue.Queue(1, 5, 0);
    EXPECT_EQ(alerts, 2) << "a drained key is new again";
    EXPECT_EQ(DrainAll(queue), (std::vector<Address>{{1, 5, 0}}));
}

TEST(ChangeQueue, DrainingGoesRoundFromWhereItStopped)
{
    CChangeQueue queue;
    int h = -1, m = -1, l = -1;
    EXPECT_FALSE(queue.Next(&h, &m, &l)) << "empty";
    // A failed Next leaves the three outputs as they were.
    EXPECT_EQ(h, -1);
    queue.Queue(0x37, 0, 0x0D);
    queue.Queue(0x37, 1, 0x0D);
    queue.Queue(0x37, 2, 0x0D);
    ASSERT_TRUE(queue.Next(&h, &m, &l));
    EXPECT_EQ(Address(h, m, l), Address(0x37, 0, 0x0D));
    // A key before the cursor waits until the cursor comes round.
    queue.Queue(0x36, 0, 0x00);
    queue.Queue(0x37, 0, 0x0D);
    // The cursor stands behind the first key, so parts 1 and 2 come next; then it wraps round to
    // 0x36 and last to the first key, queued again.
    EXPECT_EQ(DrainAll(queue), (std::vector<Address>{{0x37, 1, 0x0D}, {0x37, 2, 0x0D}, {0x36, 0, 0x00}, {0x37, 0, 0x0D}}));
    EXPECT_FALSE(queue.Next(&h, &m, &l));
}

// Several writers queue distinct and shared keys while the draining side runs, woken by
// the alert as the notification task is. Every key queued is drained at least once, and
// nothing is drained that was not queued.
TEST(ChangeQueue, ConcurrentWritersAndADrainerLoseNothing)
{
    constexpr int kWriters = 4;
    constexpr int kKeysPerWriter = 3000;
    CChangeQueue queue;
    QMutex wakeMutex;
    QWaitCondition wake;
    int alerts = 0;
    queue.SetAlert([&] {
        QMutexLocker lock(&wakeMutex);
        ++alerts;
        wake.wakeOne();
    });

    std::atomic<int> writersLeft{kWriters};
    // Only the drainer touches this set while it runs; the test reads it after the join.
    std::set<Address> drained;
    std::thread drainer([&] {
        for (;;) {
            int h, m, l;
            while (queue.Next(&h, &m, &l))
                drained.emplace(h, m, l);
            // The order of the two tests matters. A writer counts itself out after its last Queue,
            // so once the counter is 0 no key can follow and an empty queue is final.
            if (writersLeft.load() == 0 && queue.PendingCount() == 0)
                return;
            QMutexLocker lock(&wakeMutex);
            // The counter is read under the mutex that the alert takes, so an alert sent between
            // draining and waiting is not lost. The last writer leaves without an alert, and the
            // 50 ms limit lets the drainer notice it.
            if (alerts == 0)
                wake.wait(&wakeMutex, 50);
            alerts = 0;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kKeysPerWriter; ++i) {
                queue.Queue(0x40 + w, i & 0xFF, i >> 8);
                queue.Queue(1, i & 0x0F, 0);  // shared by every writer
            }
            --writersLeft;
        });
    }
    for (std::thread& t : writers)
        t.join();
    drainer.join();

    EXPECT_EQ(queue.PendingCount(), 0);
    // Each writer has 3000 keys of its own and all share 16 more: 4 * 3000 + 16 = 12016.
    EXPECT_EQ(drained.size(), size_t(kWriters * kKeysPerWriter + 16));
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kKeysPerWriter; ++i)
            ASSERT_TRUE(drained.count({0x40 + w, i & 0xFF, i >> 8})) << w << " " << i;
}

}  // namespace
