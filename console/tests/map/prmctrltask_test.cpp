// A map's change queue fed by several writer threads and drained by its owner's
// notification task, as the memory API runs it.
#include "console/map/prmctrl.h"
#include "memapi/memapitask.h"
#include "memapi/stdimemapi.h"

#include <gtest/gtest.h>

#include <QMutexLocker>

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using Address = std::tuple<int, int, int>;
constexpr auto kPatience = std::chrono::seconds(20);

// Drains the map after every alert, as the device model's task does.
class DrainingTask : public MemAPITask {
public:
    void run() override
    {
        while (!stopRequested()) {
            waitForAlert(kAlertWaitLimitMs);
            CPrmCtrl* drained = map.load();
            if (!drained)
                continue;
            std::lock_guard<std::mutex> lock(mutex);
            int h, m, l;
            while (drained->NextChange(&h, &m, &l))
                seen.emplace(h, m, l);
            changed.notify_all();
        }
    }

    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kPatience, [&] { return seen.size() >= count; });
    }

    std::atomic<CPrmCtrl*> map{nullptr};
    std::mutex mutex;
    std::condition_variable changed;
    std::set<Address> seen;
};

// The smallest device model: the task is ours, values are not asked for.
class QueueOwner : public StdIMemAPI {
public:
    explicit QueueOwner(DrainingTask* task)
    {
        task_ = task;
        task->setOwner(this);
        task->start();
    }
    ~QueueOwner() override { stopTask(); }

    int32_t MAPI_getValue(int16_t, int16_t, int16_t, int32_t, HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        return 0;
    }
    HRESULT MAPI_setValue(int16_t, int16_t, int16_t, int32_t, int32_t, int32_t) override { return E_NOTIMPL; }
    int32_t MAPI_writeFlags(HRESULT* err) override
    {
        if (err)
            *err = S_OK;
        return -1;
    }
    HRESULT MAPI_connectProxy(TMemProxy*, int32_t) override { return E_NOTIMPL; }
};

TEST(ChangeQueueTask, WritersOnSeveralThreadsReachTheOwnersTask)
{
    constexpr int kWriters = 4;
    constexpr int kPerWriter = 2000;
    auto* task = new DrainingTask;
    auto owner = std::make_unique<QueueOwner>(task);
    CPrmCtrl map(owner.get());
    task->map = &map;

    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&map, w] {
            for (int i = 0; i < kPerWriter; ++i) {
                map.QueueChange(uint8_t(0x40 + w), uint8_t(i & 0xFF), uint8_t(i >> 8));
                map.QueueChange(1, uint8_t(i & 0x0F), 0);
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    const size_t expected = kWriters * kPerWriter + 16;
    ASSERT_TRUE(task->WaitFor(expected)) << "the task saw " << task->seen.size();
    {
        std::lock_guard<std::mutex> lock(task->mutex);
        EXPECT_EQ(task->seen.size(), expected);
        EXPECT_TRUE(task->seen.count({0x43, 0xCF, 0x07})) << "writer 3, key 1999";
    }
    // As the memory API does: the task ends before the map it drains goes.
    owner.reset();
}

}  // namespace
