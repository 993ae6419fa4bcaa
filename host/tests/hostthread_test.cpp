// The host's own thread: jobs in order on a thread of its own, the jobs still posted run at
// the end, and an end that a job holds up past the limit is reported instead of waited out.
#include "host/app/hostthread.h"

#include "platform/threadstop.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

} // namespace

TEST(HostThread, RunsItsJobsInOrderOnItsOwnThreadAndThoseStillPostedAtItsEnd)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        HostThread thread;
        for (int i = 1; i <= 3; ++i) {
            thread.post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    }
    EXPECT_EQ(order, (std::vector<int> {1, 2, 3}));
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[2], threads[0]);
}

TEST(HostThread, AJobThatHoldsUpTheEndPastTheLimitIsReportedAndLeftToFinish)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started, finished;
    warnings.clear();
    qInstallMessageHandler(recordWarning);
    {
        HostThread thread(20);
        thread.post([&] {
            started.set_value();
            released.wait_for(kPatience);
            finished.set_value();
        });
        started.get_future().wait();
    }
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("HostThread: the thread did not stop within 20 ms")))
        << warnings.front().toStdString();

    release.set_value();
    ASSERT_EQ(finished.get_future().wait_for(kPatience), std::future_status::ready);
    // The left thread ends right after its job; once it has, it is deleted.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (ReapLeftThreads() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ReapLeftThreads(), 0);
}
