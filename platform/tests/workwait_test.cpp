#include "platform/workwait.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

constexpr int kPatienceMs = 60000;

QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

// A waiter on its own thread; `looked` is set once its first look found nothing, when the
// waiter is inside the wait or about to enter it with the lock held.
struct Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    bool work = false;
    std::promise<void> looked;
    std::thread thread;

    void start(int lookMs)
    {
        thread = std::thread([this, lookMs] {
            std::unique_lock<std::mutex> lock(mutex);
            bool first = true;
            WaitForWork(wake, lock, "TWorker", [&] {
                if (first)
                    looked.set_value();
                first = false;
                return work;
            }, lookMs);
        });
        looked.get_future().wait();
    }
};

} // namespace

TEST(WaitForWork, AWakeUpEndsTheWaitWithoutAReport)
{
    warnings.clear();
    qInstallMessageHandler(recordWarning);
    Waiter waiter;
    waiter.start(kPatienceMs);
    {
        std::lock_guard<std::mutex> lock(waiter.mutex);
        waiter.work = true;
    }
    waiter.wake.notify_one();
    waiter.thread.join();
    qInstallMessageHandler(nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(WaitForWork, WorkWithoutAWakeUpIsFoundAtTheNextLookAndReported)
{
    warnings.clear();
    qInstallMessageHandler(recordWarning);
    Waiter waiter;
    waiter.start(10);
    {
        // Taken once the waiter has let the lock go inside its wait.
        std::lock_guard<std::mutex> lock(waiter.mutex);
        waiter.work = true;
    }
    waiter.thread.join();
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.front(), QStringLiteral("TWorker: work waited 10 ms for a wake-up that did not come"));
}
