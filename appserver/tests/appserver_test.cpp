/*
 * Exercises the server's life from start to last release, and the delivery of marshalled calls,
 * against a real QApplication. Apart from the one that posts without a dispatcher, the
 * AppServerOwnThread cases let Instance() start the GUI thread and finish with releaseOnGui(), so
 * that the application is gone before the case ends. The AppServerMainApplication cases create the
 * application on the test thread and check that the server joins it without ending it. The server
 * and its dispatcher are process-wide state, so a case relies on starting without them.
 */
#include "appserver/appserver.h"
#include "appserver/marshallevent.h"
#include "appserver/tests/guijob.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Each case runs in a process of its own: the first ones have no application until
// CAppServer starts its GUI thread; the last ones own an application on main.

QThread* guiThreadOf(const CAppServer& server)
{
    return server.app().thread();
}

// Shuts the server's own application down from the GUI thread, as the last release must.
void releaseOnGui(CAppServer& server)
{
    ASSERT_TRUE(runOnGui([&server] { server.release(); }));
    // release() only asks the event loop to end; the application is destroyed later on its own
    // thread, so the null check has to wait for that.
    ASSERT_TRUE(CAppServer::WaitForApplicationEnd());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// Reports its own deletion through a flag, which must outlive the event.
struct ProbeEvent : TMarshallEvent {
    ProbeEvent(bool* deleted)
        : TMarshallEvent(nullptr, [](QObject*) {})
        , m_deleted(deleted)
    {
    }
    ~ProbeEvent() override { *m_deleted = true; }
    bool* m_deleted;
};

} // namespace

TEST(AppServerOwnThread, PostingWithoutDispatcherDeletesTheEvent)
{
    ASSERT_EQ(CAppServer::s_marshallDispatcher.load(), nullptr);
    bool deleted = false;
    EXPECT_FALSE(CAppServer::post(new ProbeEvent(&deleted)));
    EXPECT_TRUE(deleted);
}

TEST(AppServerOwnThread, TwoComponentsShareOneGuiThread)
{
    CAppServer& first = CAppServer::Instance();
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    QThread* gui = guiThreadOf(first);
    EXPECT_NE(gui, QThread::currentThread());
    ASSERT_NE(CAppServer::s_marshallDispatcher.load(), nullptr);
    EXPECT_EQ(CAppServer::s_marshallDispatcher.load()->thread(), gui);

    CAppServer& second = CAppServer::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.usageCount(), 2);
    EXPECT_EQ(guiThreadOf(second), gui);

    QThread* ranOn = nullptr;
    ASSERT_TRUE(runOnGui([&ranOn] { ranOn = QThread::currentThread(); }));
    EXPECT_EQ(ranOn, gui);

    // Brings the count from 2 to 1, so it need not run on the GUI thread; only the last release
    // goes through releaseOnGui().
    second.release();
    EXPECT_EQ(first.usageCount(), 1);
    releaseOnGui(first);
}

TEST(AppServerOwnThread, LastReleaseOffGuiThreadKeepsServerAndApplication)
{
    CAppServer& server = CAppServer::Instance();
    QCoreApplication* application = QCoreApplication::instance();
    // The count drops to 0 here, yet the reference stays valid because the deletion needs the main
    // thread.
    server.release();
    EXPECT_EQ(server.usageCount(), 0);
    EXPECT_EQ(QCoreApplication::instance(), application);

    CAppServer& again = CAppServer::Instance();
    EXPECT_EQ(&again, &server);
    EXPECT_EQ(again.usageCount(), 1);
    bool ran = false;
    EXPECT_TRUE(runOnGui([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
    releaseOnGui(again);
}

TEST(AppServerOwnThread, ClosingTheLastWindowKeepsTheApplication)
{
    CAppServer& server = CAppServer::Instance();
    QCoreApplication* application = QCoreApplication::instance();
    ASSERT_TRUE(runOnGui([] {
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->close();
    }));
    // A call after the close's events ran still reaches the same application.
    bool ran = false;
    ASSERT_TRUE(runOnGui([] { QCoreApplication::processEvents(); }));
    EXPECT_TRUE(runOnGui([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(QCoreApplication::instance(), application);
    releaseOnGui(server);
}

TEST(AppServerOwnThread, ReleaseOnGuiThreadQuitsAndInstanceStartsAfresh)
{
    CAppServer& server = CAppServer::Instance();
    std::atomic<bool> oldApplicationGone {false};
    // Without a receiver object the lambda runs directly in the thread that destroys the
    // application, hence the atomic flag.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [&oldApplicationGone] { oldApplicationGone = true; });
    releaseOnGui(server);

    CAppServer& restarted = CAppServer::Instance();
    // The restart waited for the old application to be destroyed.
    EXPECT_TRUE(oldApplicationGone);
    EXPECT_EQ(restarted.usageCount(), 1);
    ASSERT_NE(CAppServer::s_marshallDispatcher.load(), nullptr);
    EXPECT_EQ(CAppServer::s_marshallDispatcher.load()->thread(), guiThreadOf(restarted));
    bool ran = false;
    EXPECT_TRUE(runOnGui([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
    releaseOnGui(restarted);
}

TEST(AppServerOwnThread, CallToTargetDeletedBeforeDeliveryGetsNullAndItsArgument)
{
    CAppServer& server = CAppServer::Instance();
    auto* dialog = new QObject;
    dialog->moveToThread(guiThreadOf(server));

    // Static because the callbacks are plain function pointers, so their lambdas cannot capture a
    // local.
    static std::promise<std::pair<QObject*, int>> delivered;
    // Both events take the target while it lives; delivery keeps posting order, so the
    // deletion runs first.
    auto* deletion = new TMarshallEvent(dialog, [](QObject* target) { delete target; });
    auto* call = new TMarshallEvent(dialog, [](QObject* target, int value) { delivered.set_value({target, value}); }, 42);
    ASSERT_TRUE(CAppServer::post(deletion));
    ASSERT_TRUE(CAppServer::post(call));
    auto result = delivered.get_future();
    ASSERT_EQ(result.wait_for(GuiWaitLimit), std::future_status::ready);
    // The guard went null with the deletion, while the 42 lies in the event itself and still
    // arrives.
    EXPECT_EQ(result.get(), std::make_pair(static_cast<QObject*>(nullptr), 42));
    releaseOnGui(server);
}

TEST(AppServerOwnThread, ObjectMadeOnHostThreadIsDeletedLaterOnGuiThread)
{
    CAppServer& server = CAppServer::Instance();
    auto* object = new QObject;
    CAppServer::MoveToGuiThread(object);
    EXPECT_EQ(object->thread(), guiThreadOf(server));
    std::promise<QThread*> destroyedOn;
    QObject::connect(object, &QObject::destroyed, [&destroyedOn] { destroyedOn.set_value(QThread::currentThread()); });
    // Called on the test thread, but the deletion is posted to the object's own thread, which is
    // the GUI thread after the move.
    object->deleteLater();
    auto result = destroyedOn.get_future();
    ASSERT_EQ(result.wait_for(GuiWaitLimit), std::future_status::ready);
    EXPECT_EQ(result.get(), guiThreadOf(server));
    releaseOnGui(server);
}

TEST(AppServerOwnThread, DispatcherSwallowsOtherEvents)
{
    CAppServer& server = CAppServer::Instance();
    QObject* dispatcher = CAppServer::s_marshallDispatcher.load();
    ASSERT_NE(dispatcher, nullptr);
    // Both flags start at the opposite of the expected answer, so the job has to write them for
    // the test to pass.
    bool handled = false;
    bool nullHandled = true;
    ASSERT_TRUE(runOnGui([&] {
        QEvent plain(QEvent::User);
        handled = dispatcher->event(&plain);
        nullHandled = dispatcher->event(nullptr);
    }));
    EXPECT_TRUE(handled);
    EXPECT_FALSE(nullHandled);
    releaseOnGui(server);
}

TEST(AppServerOwnThread, BusyCursorStaysUntilTheEventLoopRuns)
{
    CAppServer& server = CAppServer::Instance();
    static std::promise<bool> cleared;
    bool shownDuringAction = false;
    int stackedDuringAction = 0;
    // Cursors are pushed at once, but their restores stay queued while this job keeps the event
    // loop busy, so three calls stand three deep inside it.
    ASSERT_TRUE(runOnGui([&] {
        for (int i = 0; i < 3; ++i)
            CAppServer::PrepareForBusyAction();
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shownDuringAction = cursor && cursor->shape() == Qt::WaitCursor;
        // Pop what we pushed to learn how deep the stack was, then push it back.
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++stackedDuringAction;
        }
        // The three queued restores are still to come, so the stack must be as deep as before: 3
        // pushed back, 3 popped, none left.
        for (int i = 0; i < stackedDuringAction; ++i)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Posted after the three restores, so it sees the state once they ran.
        CAppServer::post(new TMarshallEvent(nullptr, [](QObject*) {
            cleared.set_value(QGuiApplication::overrideCursor() == nullptr);
        }));
    }));
    EXPECT_TRUE(shownDuringAction);
    EXPECT_EQ(stackedDuringAction, 3);
    auto result = cleared.get_future();
    ASSERT_EQ(result.wait_for(GuiWaitLimit), std::future_status::ready);
    EXPECT_TRUE(result.get());
    releaseOnGui(server);
}

TEST(AppServerOwnThread, BusyCursorOffGuiThreadIsIgnored)
{
    CAppServer& server = CAppServer::Instance();
    CAppServer::PrepareForBusyAction();
    bool cursorShown = true;
    ASSERT_TRUE(runOnGui([&cursorShown] { cursorShown = QGuiApplication::overrideCursor() != nullptr; }));
    EXPECT_FALSE(cursorShown);
    releaseOnGui(server);
}

TEST(AppServerOwnThread, WithoutDisplayTheOffscreenPlatformServes)
{
    // The variables have to go before Instance(), since the GUI thread looks at them just before
    // it builds the application.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    CAppServer& server = CAppServer::Instance();
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    releaseOnGui(server);
}

namespace {

// QApplication keeps referring to the argument count and array, so they live at namespace scope,
// longer than the applications made from them.
int argc = 1;
char name[] = "appserver_tests";
char* argv[] = {name, nullptr};

} // namespace

TEST(AppServerMainApplication, AdoptsTheApplicationAndNeverQuitsIt)
{
    QApplication application(argc, argv);
    CAppServer& server = CAppServer::Instance();
    EXPECT_EQ(&server.app(), &application);
    ASSERT_NE(CAppServer::s_marshallDispatcher.load(), nullptr);
    EXPECT_EQ(CAppServer::s_marshallDispatcher.load()->thread(), QThread::currentThread());

    // A host thread takes a second use and posts a call to main's event loop.
    std::thread host([] {
        // Counts 2 with main's use. The call posted next waits until exec(), since main is blocked
        // in join() before that.
        CAppServer::Instance();
        CAppServer::post(new TMarshallEvent(nullptr, [](QObject*, int code) {
            // This is the third use. The releases then take the count from 3 to 2, 1 and 0 on
            // main, and the last one deletes the server.
            CAppServer& shared = CAppServer::Instance();
            EXPECT_EQ(shared.usageCount(), 3);
            shared.release();
            shared.release();
            // Both uses are back; the server is gone but the application still runs.
            shared.release();
            // exec() answers 7 only if no release ended the loop first, which quitApplication()
            // would do with 0.
            QTimer::singleShot(0, [code] { QCoreApplication::exit(code); });
        }, 7));
    });
    host.join();
    EXPECT_EQ(server.usageCount(), 2);
    EXPECT_EQ(application.exec(), 7);

    // The first server is deleted by now, so its reference must not be used again. The new one
    // counts from 1 and shares the dispatcher, which lives as long as the application.
    CAppServer& fresh = CAppServer::Instance();
    EXPECT_EQ(fresh.usageCount(), 1);
    fresh.release();
}

TEST(AppServerMainApplication, DispatcherCreatedOnHostThreadMovesToMain)
{
    QApplication application(argc, argv);
    // The dispatcher is made on a thread that ends at once; without the move to the application's
    // thread it would have no event loop to deliver its calls.
    std::thread host([] { CAppServer::Instance(); });
    host.join();
    ASSERT_NE(CAppServer::s_marshallDispatcher.load(), nullptr);
    EXPECT_EQ(CAppServer::s_marshallDispatcher.load()->thread(), application.thread());

    bool ran = false;
    std::thread poster([&ran] {
        auto* job = new QObject;
        // Moved by the thread that made it, as Qt requires, so that the callback later deletes it
        // on its own thread.
        job->moveToThread(QCoreApplication::instance()->thread());
        // The callback cannot capture, so it reaches ran through a static pointer that is set
        // before the event is posted.
        static bool* flag = nullptr;
        flag = &ran;
        CAppServer::post(new TMarshallEvent(job, [](QObject* target) {
            *flag = target != nullptr;
            delete target;
        }));
    });
    poster.join();
    // Main runs no exec() here; qWaitFor() processes its events so that the posted call can run.
    EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran; }, int(std::chrono::milliseconds(GuiWaitLimit).count())));
    // The host's use and this one go back on the GUI thread; the application stays.
    CAppServer& server = CAppServer::Instance();
    EXPECT_EQ(server.usageCount(), 2);
    server.release();
    server.release();
    EXPECT_EQ(QCoreApplication::instance(), &application);
}
