/*
 * Checks the two ends a bounded wait can have: the thread stops in time and stays the caller's, or
 * it outlasts the limit and passes to the list that ReapLeftThreads clears. Each test holds its
 * thread on a future, so setting the promise decides when it may end.
 */
#include "platform/threadstop.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

namespace {

// Longer than the 10 s waits below, so a thread that ends within those did so because it was
// released.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr int kShortLimitMs = 20;

QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

// A thread that runs until the test lets it go.
QThread* heldThread(std::shared_future<void> release)
{
    QThread* thread = QThread::create([release] { release.wait_for(kPatience); });
    thread->start();
    return thread;
}

} // namespace

TEST(WaitForThreadOrLeave, AnEndedThreadStaysWithTheCaller)
{
    std::promise<void> release;
    QThread* thread = heldThread(release.get_future().share());
    release.set_value();
    EXPECT_TRUE(WaitForThreadOrLeave(thread, 10000, "test"));
    EXPECT_TRUE(thread->isFinished());
    delete thread;
    EXPECT_TRUE(WaitForThreadOrLeave(nullptr, kShortLimitMs, "test"));
}

TEST(WaitForThreadOrLeave, AThreadPastTheLimitIsReportedAndLeftToEndOnItsOwn)
{
    warnings.clear();
    qInstallMessageHandler(recordWarning);
    std::promise<void> release;
    QThread* thread = heldThread(release.get_future().share());

    EXPECT_FALSE(WaitForThreadOrLeave(thread, kShortLimitMs, "TStuck"));
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("TStuck: the thread did not stop within 20 ms")));
    EXPECT_TRUE(thread->isRunning()) << "never killed";
    EXPECT_EQ(ReapLeftThreads(), 1);

    release.set_value();
    // The thread must have ended before the next call, which deletes only finished threads; after
    // it the pointer is dangling.
    ASSERT_TRUE(thread->wait(10000));
    EXPECT_EQ(ReapLeftThreads(), 0) << "deleted once it has ended";
}
