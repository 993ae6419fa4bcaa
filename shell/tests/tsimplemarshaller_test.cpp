/*
 * Checks the record that carries one call from a host thread to the GUI thread and brings its
 * result back. The test's main thread is the GUI thread: it posts the call, starts a second thread
 * that waits on the record, and runs the event loop so the call can happen. Records go by deferred
 * delete, so the tests deliver that event themselves before checking that the target's reference
 * was dropped.
 */
#include "shell/tsimplemarshaller.h"

#include "appserver/appserver.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts references but never deletes itself. It starts at 1, so 2 means that a record holds it.
class CountedTarget : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    ULONG count = 1;
};

// E_ABORT is not the starting value of any answer below, so seeing it proves the result came
// across.
void completeWithAbort(QObject* target)
{
    if (auto* record = dynamic_cast<TSimpleMarshaller*>(target))
        record->complete(E_ABORT);
}

class SimpleMarshallerTest : public ::testing::Test {
protected:
    SimpleMarshallerTest() { CAppServer::Instance(); }
    ~SimpleMarshallerTest() override { CAppServer::Instance().release(); }

    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};
    CountedTarget m_target;
};

TEST_F(SimpleMarshallerTest, AWaitingCallerGetsTheResultOfTheCallPerformedOnTheGuiThread)
{
    auto* record = new TSimpleMarshaller(&m_target, true);
    EXPECT_EQ(m_target.count, 2u) << "held while it lives";
    ASSERT_TRUE(record->post(completeWithAbort));
    HRESULT answer = S_OK;
    std::thread host([&] { answer = record->waitForCompletion(false); });
    // Events must run before the join, because the host thread waits for a call that only this
    // thread can perform.
    while (!record->performed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    host.join();
    EXPECT_EQ(answer, E_ABORT);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_target.count, 1u) << "the record went on the GUI thread and let go";
}

TEST_F(SimpleMarshallerTest, AWaitThatRunsOutIsReportedAndTheCallStillRunsLater)
{
    auto* record = new TSimpleMarshaller(&m_target, false);
    ASSERT_TRUE(record->post(completeWithAbort));
    HRESULT answer = S_OK;
    std::thread host([&] { answer = record->waitForCompletion(false, 20); });
    // The join keeps this thread from running events, so the 20 must run out first.
    host.join();
    EXPECT_EQ(answer, TSimpleMarshaller::TimedOut);
    EXPECT_EQ(m_target.count, 1u) << "no hold, no reference";
    QPointer<TSimpleMarshaller> guard(record);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard) << "deleted after the late call";
}

TEST_F(SimpleMarshallerTest, AnAsyncCallerDoesNotWaitAndTheGuiThreadItselfIsRefused)
{
    auto* record = new TSimpleMarshaller(&m_target, true);
    ASSERT_TRUE(record->post(completeWithAbort));
    HRESULT answer = E_FAIL;
    std::thread host([&] { answer = record->waitForCompletion(true); });
    host.join();
    EXPECT_EQ(answer, S_OK);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_target.count, 1u);

    // Waiting here would block the very thread that has to perform the call.
    auto* onGui = new TSimpleMarshaller(nullptr, true);
    EXPECT_EQ(onGui->waitForCompletion(false), E_FAIL);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
