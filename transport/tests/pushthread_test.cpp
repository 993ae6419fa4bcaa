#include "transport/tests/testtransport.h"

#include "platform/threadstop.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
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

namespace {

// A back end that leaves the push thread to the transport: its destructor notes whether its
// drain is still running, which would then use a back end that is going away.
class DrainHeldBackEnd : public TestTransport {
public:
    explicit DrainHeldBackEnd(bool* drainRanIntoDestruction)
        : m_drainRanIntoDestruction(drainRanIntoDestruction)
    {
    }

    bool waitDraining()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_draining; });
    }

protected:
    ~DrainHeldBackEnd() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            *m_drainRanIntoDestruction = m_draining;
        }
        // Lets a drain that is still held go on.
        SetEvent(inputEvent());
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return !m_draining; });
    }

    // Holds the drain until the input event is set again: by stopping the push thread, or
    // by the destructor above.
    int read(int length, const void* data, bool first, bool second) override
    {
        if (length > 0)
            return TestTransport::read(length, data, first, second);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_draining = true;
        }
        m_changed.notify_all();
        WaitForSingleObject(inputEvent(), 10000);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_draining = false;
        }
        m_changed.notify_all();
        return 0;
    }

private:
    bool* m_drainRanIntoDestruction;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_draining = false;
};

} // namespace

TEST(PushThread, TheLastReleaseStopsTheThreadBeforeTheBackEndGoes)
{
    bool drainRanIntoDestruction = true;
    auto* transport = new DrainHeldBackEnd(&drainRanIntoDestruction);
    // Set before the thread starts, so that the one drain it wakes for is held; nothing but
    // stopping sets the event again.
    transport->inject({0xF8});
    transport->startPusherThread();
    ASSERT_TRUE(transport->waitDraining());
    EXPECT_EQ(transport->Release(), 0u);
    EXPECT_FALSE(drainRanIntoDestruction);
}

namespace {

QStringList warnings;

void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; }

// A back end whose drain is held until the test lets it go; stopping cannot end it.
class StuckDrainBackEnd : public TestTransport {
public:
    std::promise<void> entered;
    std::shared_future<void> release;
    QThread* drainThread = nullptr;

protected:
    int read(int length, const void* data, bool first, bool second) override
    {
        if (length > 0)
            return TestTransport::read(length, data, first, second);
        drainThread = QThread::currentThread();
        entered.set_value();
        release.wait_for(std::chrono::seconds(20));
        return 0;
    }
};

} // namespace

TEST(PushThread, AStopPastItsLimitIsReportedAndTheThreadLeftToEnd)
{
    constexpr int kShortLimitMs = 20;
    auto* transport = new StuckDrainBackEnd;
    std::promise<void> release;
    transport->release = release.get_future().share();
    transport->inject({0xF8});
    transport->startPusherThread();
    ASSERT_EQ(transport->entered.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);

    warnings.clear();
    qInstallMessageHandler(recordWarning);
    EXPECT_FALSE(transport->stopPusherThread(kShortLimitMs));
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("TMIDITransport: the thread did not stop within 20 ms")));
    EXPECT_TRUE(transport->drainThread->isRunning());

    release.set_value();
    ASSERT_TRUE(transport->drainThread->wait(10000));
    EXPECT_EQ(ReapLeftThreads(), 0);
    EXPECT_TRUE(transport->stopPusherThread()) << "no thread is left to stop";
    EXPECT_EQ(transport->Release(), 0u);
}
