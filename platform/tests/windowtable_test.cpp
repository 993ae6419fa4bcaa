/*
 * Exercises the emulated window table: handles with their parents, styles and procedures, their
 * link to Qt widgets, and the messages that widget events turn into. Tests that watch messages
 * give their windows recordingProc, which adds each one to the shared received list, and compare
 * that list with the expected sequence. The fixture clears the list and makes a QApplication for
 * each test, while the table lives for the whole process. Widget work and messages queued from
 * another thread need an event loop pass, which the tests give with processEvents.
 */
#include "platform/windowtable.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// One call of recordingProc, compared by all four fields, so that an expected list states target,
// arguments and order at once.
struct Message {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message& other) const
    {
        return window == other.window && message == other.message && wParam == other.wParam && lParam == other.lParam;
    }
};

std::vector<Message> received;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the default handling, because DefWindowProcW may send the message on to the
    // parent: the child then stands before the parent in the list.
    received.push_back({window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<UINT> messagesOf(HWND window)
{
    std::vector<UINT> result;
    for (const Message& m : received) {
        if (m.window == window)
            result.push_back(m.message);
    }
    return result;
}

class WindowTableTest : public ::testing::Test {
protected:
    WindowTableTest() { received.clear(); }

    // QApplication keeps a reference to argc, so the number is a member and declared before m_app,
    // which makes it outlive the application.
    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};
};

TEST_F(WindowTableTest, HandlesKeepParentsStylesAndAncestors)
{
    // A chain of three, frame above client above inner, plus a separate window that has to survive
    // the frame's destruction.
    HWND frame = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, nullptr);
    HWND client = CreateHostWindow(nullptr, frame, WS_CHILD, 0, nullptr);
    HWND inner = CreateHostWindow(nullptr, client, WS_CHILD, WS_EX_MDICHILD, nullptr);
    HWND other = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, nullptr);
    ASSERT_TRUE(frame && client && inner && other);
    EXPECT_NE(frame, client);

    EXPECT_EQ(GetParent(inner), client);
    EXPECT_EQ(GetAncestor(inner, GA_PARENT), client);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), frame);
    EXPECT_EQ(GetParent(frame), nullptr);
    // The table stores no parent for a top-level window; GA_PARENT fills in the desktop, while
    // GetParent answers null.
    EXPECT_EQ(GetAncestor(frame, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(GetDesktopWindow(), GA_PARENT), nullptr);
    EXPECT_EQ(GetAncestor(frame, GA_ROOT), frame);
    EXPECT_EQ(GetWindowLongPtrW(inner, GWL_EXSTYLE), LONG_PTR(WS_EX_MDICHILD));
    EXPECT_EQ(GetWindowLongPtrW(client, GWL_STYLE), LONG_PTR(WS_CHILD));

    EXPECT_EQ(SetWindowLongPtrW(client, GWL_STYLE, LONG_PTR(WS_CHILD | WS_CLIPCHILDREN)), LONG_PTR(WS_CHILD));
    EXPECT_EQ(GetWindowLongPtrW(client, GWL_STYLE), LONG_PTR(WS_CHILD | WS_CLIPCHILDREN));
    // The answer is the former parent. From here on inner hangs directly below frame, beside
    // client.
    EXPECT_EQ(SetParent(inner, frame), client);
    EXPECT_EQ(GetParent(inner), frame);

    // Destroying a window takes its descendants with it.
    EXPECT_TRUE(DestroyWindow(frame));
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_FALSE(IsWindow(client));
    EXPECT_TRUE(IsWindow(other));
    // The handle is unknown from now on: reads answer null or 0, a send answers 0 without running
    // a procedure, and a post is refused.
    EXPECT_FALSE(DestroyWindow(frame));
    EXPECT_EQ(GetParent(frame), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE), 0);
    EXPECT_EQ(SendMessageW(frame, WM_MDIGETACTIVE, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(frame, WM_KEYDOWN, 0, 0));
}

TEST_F(WindowTableTest, SubclassingReplacesTheProcedureAndTheOldOneCanBeChained)
{
    HWND window = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, recordingProc);
    // Static, because a lambda that becomes a plain function pointer cannot capture local
    // variables.
    static WNDPROC previous = nullptr;
    static int subclassCalls = 0;
    previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWL_WNDPROC));
    EXPECT_EQ(previous, &recordingProc);
    auto subclass = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        ++subclassCalls;
        return CallWindowProcW(previous, w, m, wp, lp);
    };
    EXPECT_EQ(SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+subclass)),
              reinterpret_cast<LONG_PTR>(&recordingProc));
    // The call runs through subclass, recordingProc and DefWindowProcW, whose TRUE for this
    // message comes back up the chain.
    EXPECT_EQ(SendMessageW(window, WM_NCACTIVATE, 0, 0), TRUE);
    EXPECT_EQ(subclassCalls, 1);
    EXPECT_EQ(messagesOf(window), std::vector<UINT>{WM_NCACTIVATE});

    // A window without a procedure of its own runs the default one.
    HWND plain = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(plain, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcW));
}

TEST_F(WindowTableTest, QtWidgetsAreFoundAndForeignWindowsAreNot)
{
    QWidget hostArea;
    QWidget editor;
    auto* child = new QWidget(&editor);
    // This window has a backing widget but counts as foreign: WindowWidget finds hostArea,
    // FindQtWidget answers null.
    HWND foreign = CreateHostWindow(&hostArea, nullptr, WS_POPUP, 0, nullptr);
    HWND native = NativeWindow(&editor);
    EXPECT_EQ(NativeWindow(&editor), native) << "one handle per widget";
    // Refused, since hostArea already has a window and a widget carries at most one.
    EXPECT_EQ(CreateHostWindow(&hostArea, nullptr, WS_POPUP, 0, nullptr), nullptr);

    EXPECT_EQ(FindQtWidget(native), &editor);
    EXPECT_EQ(FindQtWidget(foreign), nullptr);
    EXPECT_EQ(WindowWidget(foreign), &hostArea);
    // The style follows from the widget: a top-level one gets WS_POPUP, one inside another
    // WS_CHILD. The mask leaves out other bits such as WS_VISIBLE.
    EXPECT_EQ(GetWindowLongPtrW(native, GWL_STYLE) & LONG_PTR(WS_POPUP | WS_CHILD), LONG_PTR(WS_POPUP));
    EXPECT_EQ(GetWindowLongPtrW(NativeWindow(child), GWL_STYLE) & LONG_PTR(WS_POPUP | WS_CHILD), LONG_PTR(WS_CHILD));
    EXPECT_EQ(WindowOfWidget(child), NativeWindow(child));

    delete child;
    QWidget grandChild(&editor);
    EXPECT_EQ(WindowOfWidget(&grandChild), native) << "the nearest ancestor's window";
    EXPECT_EQ(NativeWindow(nullptr), nullptr);
}

TEST_F(WindowTableTest, AQtWindowInsideADestroyedHostWindowOnlyLosesItsParent)
{
    HWND host = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, nullptr);
    QWidget editor;
    HWND native = NativeWindow(&editor);
    // The host has no widget, so editor gets no parent widget; only the table links the two
    // windows.
    SetParent(native, host);
    ASSERT_EQ(GetParent(native), host);
    // The window of editor is not foreign, so the removal clears its parent instead of taking it
    // along.
    DestroyWindow(host);
    EXPECT_TRUE(IsWindow(native));
    EXPECT_EQ(GetParent(native), nullptr);
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(WindowTableTest, AWindowLeavesTheTableWithItsWidget)
{
    HWND window = nullptr;
    {
        // The end of this block destroys the widget, and its destroyed signal removes the window
        // from the table.
        QWidget widget;
        window = NativeWindow(&widget);
        ASSERT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindQtWidget(window), nullptr);
}

TEST_F(WindowTableTest, WindowsWithoutAWidgetAreCountedUntilTheyAreDestroyed)
{
    // The table outlives a test and may still hold windows of earlier ones, so the counts are
    // compared with this start value.
    const int before = CountWindowsWithoutWidget();
    HWND frame = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, nullptr);
    HWND client = CreateHostWindow(nullptr, frame, WS_CHILD, 0, nullptr);
    EXPECT_EQ(CountWindowsWithoutWidget(), before + 2);

    QWidget hostArea;
    QWidget editor;
    CreateHostWindow(&hostArea, client, WS_CHILD, 0, nullptr);
    NativeWindow(&editor);
    GetDesktopWindow();
    EXPECT_EQ(CountWindowsWithoutWidget(), before + 2) << "widgets and the desktop are not among them";

    // This takes the window of hostArea along, but that one was never counted, so the number falls
    // by one only.
    DestroyWindow(client);
    EXPECT_EQ(CountWindowsWithoutWidget(), before + 1);
    // The count is back at before + 2 with this child; destroying frame then removes both.
    CreateHostWindow(nullptr, frame, WS_CHILD, 0, nullptr);
    DestroyWindow(frame);
    EXPECT_EQ(CountWindowsWithoutWidget(), before) << "the windows below go with their parent";
}

TEST_F(WindowTableTest, SetParentMovesTheWidgetIntoTheHostAndOutAgain)
{
    QWidget hostArea;
    hostArea.resize(400, 300);
    hostArea.show();
    HWND host = CreateHostWindow(&hostArea, nullptr, WS_POPUP, 0, nullptr);
    QWidget editor(nullptr, Qt::Window | Qt::FramelessWindowHint);
    editor.setGeometry(10, 20, 200, 100);
    HWND native = NativeWindow(&editor);

    // The style has to change before SetParent, which reads WS_CHILD to choose between embedding
    // the widget in the host's and leaving it a window of its own.
    SetWindowLongPtrW(native, GWL_STYLE, LONG_PTR(WS_CHILD));
    // Null is the former parent here, not a failure: the window had none.
    EXPECT_EQ(SetParent(native, host), nullptr);
    EXPECT_EQ(editor.parentWidget(), &hostArea);
    EXPECT_FALSE(editor.isWindow());
    EXPECT_EQ(editor.geometry(), QRect(10, 20, 200, 100));
    EXPECT_TRUE(editor.isHidden()) << "a hidden window stays hidden";

    // ShowWindow answers whether the window was visible before the call, hence false for the show
    // and true for the hide that follows.
    EXPECT_FALSE(ShowWindow(native, SW_SHOW));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(GetWindowLongPtrW(native, GWL_STYLE) & LONG_PTR(WS_VISIBLE));
    EXPECT_TRUE(ShowWindow(native, SW_HIDE));
    EXPECT_TRUE(editor.isHidden());

    SetWindowLongPtrW(native, GWL_STYLE, LONG_PTR(WS_POPUP));
    // Without a new parent the widget gets back the flags NativeWindow saved when it was first
    // seen as a top-level widget.
    EXPECT_EQ(SetParent(native, nullptr), host);
    EXPECT_EQ(editor.parentWidget(), nullptr);
    EXPECT_TRUE(editor.isWindow());
    EXPECT_TRUE(editor.windowFlags().testFlag(Qt::FramelessWindowHint)) << "its own window flags come back";
}

TEST_F(WindowTableTest, WidgetChangesFromAnotherThreadFollowOnTheWidgetsThreadInOrder)
{
    QWidget hostArea;
    hostArea.show();
    HWND host = CreateHostWindow(&hostArea, nullptr, WS_POPUP, 0, nullptr);
    QWidget editor;
    HWND native = NativeWindow(&editor);
    SetWindowLongPtrW(native, GWL_STYLE, LONG_PTR(WS_CHILD));

    // Each call changes the table at once and queues its widget work: move, show, hide. If the
    // hide overtook the show, editor would end up visible.
    std::thread hostThread([&] {
        SetParent(native, host);
        ShowWindow(native, SW_SHOW);
        ShowWindow(native, SW_HIDE);
    });
    // Joining waits for the calls but runs no events, so the queued work is still pending at the
    // next two checks.
    hostThread.join();
    EXPECT_EQ(GetParent(native), host) << "the table changes at once";
    EXPECT_EQ(editor.parentWidget(), nullptr) << "the widget waits for its thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.parentWidget(), &hostArea);
    EXPECT_TRUE(editor.isHidden());
}

TEST_F(WindowTableTest, PostedMessagesArriveLaterOnTheWindowsThreadAndNotAfterItWent)
{
    HWND window = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, recordingProc);
    HWND gone = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, recordingProc);
    // Neither window has a widget, so both posts are queued to the application object, which lives
    // on the test's thread.
    std::thread poster([&] {
        EXPECT_TRUE(PostMessageW(window, WM_KEYDOWN, 0x41, 1));
        EXPECT_TRUE(PostMessageW(gone, WM_KEYDOWN, 0x42, 1));
    });
    poster.join();
    EXPECT_TRUE(received.empty());
    // The message for this window stays queued; when its turn comes, the handle is unknown and no
    // procedure runs.
    DestroyWindow(gone);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (std::vector<Message>{{window, WM_KEYDOWN, 0x41, 1}}));
}

TEST_F(WindowTableTest, ActivationAndFocusOfTheWidgetArriveAsMessages)
{
    QWidget frame;
    auto* field = new QWidget(&frame);
    field->setFocusPolicy(Qt::StrongFocus);
    HWND frameWindow = CreateHostWindow(&frame, nullptr, WS_POPUP, 0, recordingProc);
    HWND fieldWindow = CreateHostWindow(field, frameWindow, WS_CHILD, 0, recordingProc);

    // sendEvent runs the event filters before it returns, so the messages are recorded without any
    // real change of focus on the desktop.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&frame, &activate);
    // No message may come of this one, because field is not a top-level widget.
    QEvent childActivate(QEvent::WindowActivate);
    QApplication::sendEvent(field, &childActivate);
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(field, &focusIn);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(field, &focusOut);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&frame, &deactivate);

    EXPECT_EQ(received, (std::vector<Message>{
                            {frameWindow, WM_NCACTIVATE, TRUE, 0},
                            {frameWindow, WM_ACTIVATE, WA_ACTIVE, 0},
                            {fieldWindow, WM_SETFOCUS, 0, 0},
                            {fieldWindow, WM_KILLFOCUS, 0, 0},
                            {frameWindow, WM_NCACTIVATE, FALSE, 0},
                            {frameWindow, WM_ACTIVATE, WA_INACTIVE, 0},
                        }))
        << "only a top-level window is activated";
}

TEST_F(WindowTableTest, APressInAnInactiveWindowAsksTheWindowAndItsParents)
{
    QWidget frame;
    frame.resize(200, 200);
    auto* area = new QWidget(&frame);
    area->setGeometry(0, 0, 200, 200);
    auto* button = new QWidget(area);
    button->setGeometry(10, 10, 50, 50);
    // Only frame and area get windows; button stays without one, so its press has to be reported
    // through area.
    HWND frameWindow = CreateHostWindow(&frame, nullptr, WS_POPUP, 0, recordingProc);
    HWND areaWindow = CreateHostWindow(area, frameWindow, WS_CHILD, 0, recordingProc);
    frame.show();
    ASSERT_FALSE(frame.isActiveWindow());

    // The search from button finds areaWindow, whose default handling passes the message on to
    // frameWindow. The ignored press also travels up through the parent widgets, but with the same
    // time, position and button, so it is not reported again.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The low word is the hit-test code 1 and the high word the button message 0x0201, together
    // 0x02010001.
    const LPARAM click = MakeLParam(WORD(HTCLIENT), WORD(WM_LBUTTONDOWN));
    const WPARAM top = reinterpret_cast<WPARAM>(frameWindow);
    EXPECT_EQ(received, (std::vector<Message>{{areaWindow, WM_MOUSEACTIVATE, top, click},
                                              {frameWindow, WM_MOUSEACTIVATE, top, click}}))
        << "the button has no window: its nearest ancestor's gets the message, once";
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(frame.isActiveWindow());
    // Activating the frame has itself recorded messages, which must not mix with those of the
    // second press.
    received.clear();
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(messagesOf(areaWindow).empty()) << "an active window is not asked";
}

TEST_F(WindowTableTest, SubWindowActivationNamesBothChildrenAndTheClientKnowsTheActiveOne)
{
    QMdiArea area;
    area.resize(600, 400);
    // This window belongs to the area itself, so its default procedure can answer WM_MDIGETACTIVE
    // from the area's current sub-window.
    HWND client = CreateHostWindow(&area, nullptr, WS_CHILD, 0, recordingProc);
    QMdiSubWindow* first = area.addSubWindow(new QWidget);
    QMdiSubWindow* second = area.addSubWindow(new QWidget);
    HWND firstWindow = CreateHostWindow(first, client, WS_CHILD, WS_EX_MDICHILD, recordingProc);
    HWND secondWindow = CreateHostWindow(second, client, WS_CHILD, WS_EX_MDICHILD, recordingProc);
    area.show();
    QApplication::setActiveWindow(&area);

    area.setActiveSubWindow(first);
    ASSERT_EQ(SendMessageW(client, WM_MDIGETACTIVE, 0, 0), reinterpret_cast<LRESULT>(firstWindow));
    // Drops what the setup and the first activation left, so that only the switch from first to
    // second remains.
    received.clear();
    area.setActiveSubWindow(second);
    // The switch may bring other messages too, such as focus changes; the filter keeps the
    // comparison to WM_MDIACTIVATE.
    std::vector<Message> mdi;
    for (const Message& m : received) {
        if (m.message == WM_MDIACTIVATE)
            mdi.push_back(m);
    }
    const WPARAM firstW = reinterpret_cast<WPARAM>(firstWindow);
    const LPARAM secondL = reinterpret_cast<LPARAM>(secondWindow);
    // The child that loses activation hears of it first, then the one that gains it, both with the
    // old window in wParam and the new one in lParam.
    EXPECT_EQ(mdi, (std::vector<Message>{{firstWindow, WM_MDIACTIVATE, firstW, secondL},
                                         {secondWindow, WM_MDIACTIVATE, firstW, secondL}}));
    EXPECT_EQ(SendMessageW(client, WM_MDIGETACTIVE, 0, 0), LRESULT(secondL));
}

} // namespace
