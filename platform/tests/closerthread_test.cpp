/*
 * Hands lambdas to the closer thread and checks, after waiting for it, the order they ran in, the
 * thread that ran them and what a wait reports when its time runs out. Results are gathered in
 * locals captured by reference, so the tests read them once a wait has succeeded. The second test
 * also installs a Qt message handler for a while and collects the warning in a list at file scope.
 */
#include "platform/closerthread.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kPatienceMs = 20000;
constexpr int kShortLimitMs = 20;

// At file scope because a Qt message handler is a plain function pointer and cannot capture a
// local.
QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

} // namespace

TEST(CloserThread, RunsHandedWorkInOrderOnAThreadOfItsOwnThatEndsWhenNoneIsLeft)
{
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    auto record = [&](int n) {
        return [&, n] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(n);
            threads.push_back(std::this_thread::get_id());
        };
    };
    // Work handed from within work runs after it, on the same thread.
    RunOnCloserThread([&] {
        record(1)();
        RunOnCloserThread(record(3));
    });
    RunOnCloserThread(record(2));
    ASSERT_TRUE(WaitForCloserThread(kPatienceMs, "test"));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);

    // Work after the thread has ended starts another.
    RunOnCloserThread(record(4));
    ASSERT_TRUE(WaitForCloserThread(kPatienceMs, "test"));
    EXPECT_EQ(order.back(), 4);
    EXPECT_TRUE(WaitForCloserThread(kShortLimitMs, "test")) << "nothing left to wait for";
}

TEST(CloserThread, AWaitPastItsLimitIsReportedAndALaterOneFindsTheWorkDone)
{
    warnings.clear();
    qInstallMessageHandler(recordWarning);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool ran = false;
    // The wait inside the work has a limit of its own, so the closer thread ends even if the test
    // never sets the promise.
    RunOnCloserThread([released, &ran] {
        released.wait_for(std::chrono::milliseconds(kPatienceMs));
        ran = true;
    });
    // The work is still blocked on the promise, so 20 ms run out and the wait gives up with one
    // warning that starts with the caller's name.
    EXPECT_FALSE(WaitForCloserThread(kShortLimitMs, "TWaiter"));
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("TWaiter: the closer thread did not finish")));

    release.set_value();
    // Giving up did not drop the work: once released it runs to its end, and this wait makes the
    // read of ran below a read after the write.
    ASSERT_TRUE(WaitForCloserThread(kPatienceMs, "test"));
    EXPECT_TRUE(ran);
}
