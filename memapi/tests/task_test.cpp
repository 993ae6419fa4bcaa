/*
 * Checks the worker thread behind an API: alerts wake it, it then has its owner service frequent
 * tasks, and a request to end wakes it as well. CountingTask replaces the run loop to count
 * wake-ups and alerts, while ServicedDevice and StuckDevice stand on the owner's side and count or
 * hold up the service calls. The tests wait on condition variables with generous limits instead of
 * sleeping, and stop a task before reading its counters without a lock.
 */
#include "fakedevice.h"

#include <gtest/gtest.h>

#include "platform/threadstop.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <future>
#include <thread>

namespace {

constexpr auto kPatience = std::chrono::seconds(20);

// A task that counts what it takes from its alerts, waiting as long as a device model's task
// might: a lost wake-up leaves it asleep for the whole limit, which the test sees as a
// time-out.
class CountingTask : public MemAPITask {
public:
    static constexpr int kLongWaitMs = 120000;

    void run() override
    {
        while (!stopRequested()) {
            // Called without the mutex held, since otherwise the testing threads could not read
            // the counters while the task sleeps.
            const int taken = waitForAlert(kLongWaitMs);
            std::lock_guard<std::mutex> lock(mutex);
            // Zero alerts also come back when a request to end cuts the wait short, so a time-out
            // is counted only if no stop was requested.
            if (taken == 0 && !stopRequested())
                ++timeouts;
            ++wakes;
            // One wake may take several alerts at once, so alerts are summed apart from wakes.
            served += taken;
            changed.notify_all();
        }
    }

    // Waits until the task has woken after the given wake count.
    bool awakeAfter(int64_t seen)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kPatience, [&] { return wakes > seen; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    int64_t wakes = 0;
    int64_t served = 0;
    int timeouts = 0;
};

TEST(MemAPITask, AlertsFromManyThreadsNeverLoseAWakeUp)
{
    CountingTask task;
    task.start();
    constexpr int kThreads = 8;
    constexpr int kRounds = 500;
    std::atomic<int> stuck{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                int64_t seen;
                {
                    std::lock_guard<std::mutex> lock(task.mutex);
                    // Read before the alert. Read afterwards, it could already include the wake
                    // that the alert caused, and the thread would then wait for one that never
                    // comes.
                    seen = task.wakes;
                }
                task.alert();
                // The task must wake after this alert, whatever the others do meanwhile.
                if (!task.awakeAfter(seen)) {
                    // Ends this thread's rounds after the first failure, so that a broken task
                    // does not cost 20 seconds for each of 500 rounds.
                    ++stuck;
                    return;
                }
            }
        });
    for (auto& thread : threads)
        thread.join();

    task.requestTermination();
    // Once the task has ended nothing changes its counters any more, so they are read below
    // without the mutex.
    ASSERT_TRUE(task.wait(10000));
    EXPECT_EQ(stuck.load(), 0);
    EXPECT_EQ(task.timeouts, 0);
    EXPECT_EQ(task.served, int64_t(kThreads) * kRounds) << "every alert is taken exactly once";
}

TEST(MemAPITask, RequestTerminationWakesAWaitingTask)
{
    CountingTask task;
    task.start();
    int64_t seen;
    {
        std::lock_guard<std::mutex> lock(task.mutex);
        seen = task.wakes;
    }
    task.alert();
    ASSERT_TRUE(task.awakeAfter(seen)); // now it waits, with a limit far beyond this test
    task.requestTermination();
    // The limit of 10 seconds is far below the task's own wait of 120, so success means the
    // request woke it.
    EXPECT_TRUE(task.wait(10000));
    EXPECT_TRUE(task.stopRequested());
}

// A framework API that counts the frequent-task services of its task.
class ServicedDevice : public FakeDevice {
public:
    HRESULT MAPI_serviceFrequentTasks() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++services;
        changed.notify_all();
        return S_OK;
    }

    bool servicedAtLeast(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Asks for at least the count, not exactly it, because further services may have happened
        // before the waiter gets the lock.
        return changed.wait_for(lock, kPatience, [&] { return services >= count; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    int services = 0;
};

TEST(MemAPITask, TheApisTaskStartsOnceAndServicesItsOwnerAfterAlerts)
{
    ApiPtr<ServicedDevice> api(new ServicedDevice);
    HRESULT err = E_FAIL;
    MemAPITask* task = api->MAPI_task(&err);
    EXPECT_EQ(err, S_OK);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(api->MAPI_task(nullptr), task);
    EXPECT_EQ(task->owner(), api.get());

    task->alert();
    // Waiting between the two alerts keeps them from being taken together, so the second one has
    // to bring a service of its own.
    EXPECT_TRUE(api->servicedAtLeast(1));
    task->alert();
    EXPECT_TRUE(api->servicedAtLeast(2));

    EXPECT_EQ(api->terminate(), S_OK);
    EXPECT_EQ(api->terminate(), S_FALSE);
}

TEST(MemAPITask, ATaskWithoutOwnerKeepsItsAlertsForTheOwner)
{
    ApiPtr<ServicedDevice> api(new ServicedDevice);
    MemAPITask task;
    task.start();
    // Sent while there is nobody to serve. It must be kept, since no other alert follows once the
    // owner is set.
    task.alert();
    task.setOwner(api.get());
    EXPECT_TRUE(api->servicedAtLeast(1));
    task.requestTermination();
    EXPECT_TRUE(task.wait(10000));
}

TEST(MemAPITask, ATaskAskedToEndBeforeItHasAnOwnerEnds)
{
    MemAPITask task;
    task.start();
    // The task has no owner to serve, and that wait too must end on the request.
    task.requestTermination();
    EXPECT_TRUE(task.wait(10000));
}

// A framework API whose first frequent-task service holds its task until the test lets it go.
class StuckDevice : public ServicedDevice {
public:
    HRESULT MAPI_serviceFrequentTasks() override
    {
        // Counts the service before blocking, so the test can tell that the task is now held
        // inside its owner.
        ServicedDevice::MAPI_serviceFrequentTasks();
        release.wait_for(kPatience);
        return S_OK;
    }

    bool stopTaskWithin(int limitMs) { return stopTask(limitMs); }

    // Must be set before the task is first alerted, because waiting on a future without shared
    // state is undefined. Once released, later services pass straight through.
    std::shared_future<void> release;
};

// Global because Qt takes a plain function as message handler, which cannot carry a captured list.
QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

TEST(MemAPITask, ATaskThatDoesNotStopInTimeIsReportedAndLeftToEndWithoutCallingItsOwnerAgain)
{
    constexpr int kShortLimitMs = 20;
    ApiPtr<StuckDevice> api(new StuckDevice);
    std::promise<void> release;
    api->release = release.get_future().share();
    MemAPITask* task = api->MAPI_task(nullptr);
    task->alert();
    ASSERT_TRUE(api->servicedAtLeast(1));

    warnings.clear();
    qInstallMessageHandler(recordWarning);
    // The task is held in the service call for up to 20 seconds, so a limit of 20 ms is sure to
    // run out.
    EXPECT_FALSE(api->stopTaskWithin(kShortLimitMs));
    // Null puts Qt's default handler back, so later messages no longer end up in the list.
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("MemAPITask: the thread did not stop")));
    EXPECT_TRUE(task->isRunning()) << "never killed while it may hold the API lock";
    // Asking again has to start a fresh task, as the old one is detached from the API though its
    // thread still runs.
    EXPECT_NE(api->MAPI_task(nullptr), task) << "the API no longer owns the left task";

    // Sent before the release, so an alert is already pending when the task comes free; the count
    // of 1 below shows that it is not served.
    task->alert();
    release.set_value();
    ASSERT_TRUE(task->wait(10000));
    EXPECT_EQ(ReapLeftThreads(), 0);
    std::lock_guard<std::mutex> lock(api->mutex);
    EXPECT_EQ(api->services, 1) << "a task asked to stop no longer calls its owner";
}

TEST(MemAPITask, AlertProxyAlertsTheOwnersObserversOnTheCallingThread)
{
    ApiPtr<FakeDevice> api(new FakeDevice);
    RecordingProxy proxy;
    proxy.bind(api.get(), 0x37, 0, 4);
    MemAPITask* task = api->MAPI_task(nullptr);
    // The alert goes through the task object but is run by the caller, so the proxy must see this
    // thread's id and not that of the task.
    std::thread caller([&] { task->alertProxy(0x37, 0, 4); });
    const std::thread::id callerId = caller.get_id();
    caller.join();
    ASSERT_EQ(proxy.calls, 1);
    EXPECT_EQ(proxy.threads().front(), callerId);
}

} // namespace
