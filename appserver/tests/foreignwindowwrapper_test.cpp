/*
 * Tests a Qt widget that attaches to a native host window and reports activation of the window
 * around it. The procedure hostProc and the callback onActivation both append to the global list
 * calls, so one comparison shows who was told, with what and in which order. Every test gets a
 * fresh fixture with its own QApplication. makeFrame has to run before attach(m_host), because
 * m_host is null until then. Tests that compare sequences clear the list after their setup, so
 * messages from creating and showing windows do not count.
 */
#include "appserver/foreignwindowwrapper.h"

#include "appserver/watchedwindows.h"

#include "platform/keymessage.h"
#include "platform/windowtable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log entry. Fields that a kind does not use stay null or 0, so == can compare whole entries;
// proc() and callback() build the expected ones by the same rule.
struct Call {
    std::string what; // "proc" for the host's own procedure, "callback" for the wrapper's
    HWND window;
    UINT message;
    QObject* wrapper;
    int active;
    bool operator==(const Call& other) const
    {
        return what == other.what && window == other.window && message == other.message && wrapper == other.wrapper
            && active == other.active;
    }
};

std::vector<Call> calls;
// Parameters of the latest message that hostProc got, from whichever window. The next message
// overwrites them.
WPARAM lastWParam = 0;
LPARAM lastLParam = 0;

// Records before it passes the message on, so a message sent from within DefWindowProcW would be
// listed after the one that caused it.
LRESULT hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    calls.push_back({"proc", window, message, nullptr, 0});
    lastWParam = wParam;
    lastLParam = lParam;
    return DefWindowProcW(window, message, wParam, lParam);
}

void onActivation(QObject* wrapper, int active)
{
    calls.push_back({"callback", nullptr, 0, wrapper, active});
}

Call proc(HWND window, UINT message) { return {"proc", window, message, nullptr, 0}; }
Call callback(QObject* wrapper, int active) { return {"callback", nullptr, 0, wrapper, active}; }

DWORD styleOf(HWND window) { return DWORD(GetWindowLongPtrW(window, GWL_STYLE)); }
WNDPROC procOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWL_WNDPROC)); }

// The checks mask with Clip and compare with Clip, so a window that has just one of the two bits
// fails.
constexpr DWORD Clip = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

class ForeignWindowWrapperTest : public ::testing::Test {
protected:
    // The list outlives a test while the fixture does not, so entries of the test before have to
    // go.
    ForeignWindowWrapperTest() { calls.clear(); }

    // A host's frame shown by a widget, with a panel and the host window inside it.
    void makeFrame()
    {
        m_frameWidget.resize(800, 600);
        m_hostWidget = new QWidget(&m_frameWidget);
        m_hostWidget->setGeometry(0, 0, 800, 600);
        m_frame = CreateHostWindow(&m_frameWidget, nullptr, WS_POPUP, 0, hostProc);
        // Going up, the parents are m_host, m_panel, m_frame. The panel has no widget, which puts
        // a purely native window between host and frame.
        m_panel = CreateHostWindow(nullptr, m_frame, WS_CHILD, 0, hostProc);
        m_host = CreateHostWindow(m_hostWidget, m_panel, WS_CHILD, 0, hostProc);
    }

    // The caller owns the wrapper and has to delete it before the fixture's widgets go: it can be
    // a child of m_hostWidget, which would otherwise delete it as well. The addresses of at and
    // size are good only while the constructor runs.
    CForeignWindowWrapper* attach(HWND host)
    {
        const QPoint at(5, 6);
        const QSize size(300, 200);
        return new CForeignWindowWrapper(host, &at, &size, onActivation);
    }

    // The order of these members matters. QApplication keeps a reference to m_argc, and a QWidget
    // needs a living application, so m_argc comes first and m_frameWidget after m_app; destruction
    // runs the other way round.
    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};
    QWidget m_frameWidget;
    QWidget* m_hostWidget = nullptr;
    HWND m_frame = nullptr;
    HWND m_panel = nullptr;
    HWND m_host = nullptr;
};

TEST_F(ForeignWindowWrapperTest, AttachedToAHostInAFrameItWatchesTheFrameAndSitsInTheHost)
{
    makeFrame();
    QPointer<CForeignWindowWrapper> wrapper = attach(m_host);
    EXPECT_EQ(wrapper->hostWindow(), m_host);
    EXPECT_EQ(wrapper->watchedWindow(), m_frame);
    EXPECT_FALSE(wrapper->isMdi());
    EXPECT_EQ(procOf(m_frame), &hostWindowProc);
    EXPECT_EQ(procOf(m_host), &hostProc);
    for (HWND window : {m_host, m_panel, m_frame})
        EXPECT_EQ(styleOf(window) & Clip, Clip) << "every window up to the frame clips";

    EXPECT_EQ(GetParent(wrapper->nativeWindow()), m_host);
    // The child bit has to be set and the popup bit clear.
    EXPECT_EQ(styleOf(wrapper->nativeWindow()) & (WS_POPUP | WS_CHILD), WS_CHILD);
    EXPECT_EQ(wrapper->parentWidget(), m_hostWidget);
    EXPECT_EQ(wrapper->geometry(), QRect(5, 6, 300, 200));
    EXPECT_EQ(wrapper->metaObject()->className(), std::string("CForeignWindowWrapper"));
    EXPECT_TRUE(wrapper->testAttribute(Qt::WA_DeleteOnClose));
    // Deleted inside the test so that the frame can still be examined afterwards. The QPointer
    // converts to a plain pointer here and is null from then on.
    delete wrapper;
    EXPECT_EQ(procOf(m_frame), &hostProc) << "the frame's procedure is back";
}

// Going up, the chain is host, between, child, client, top. The walk has to end at the window with
// WS_EX_MDICHILD: the two below it gain the clip bits, while child, client and top keep exactly
// the style they were created with.
TEST_F(ForeignWindowWrapperTest, AHostInsideAnMdiChildWatchesTheChildWhichKeepsItsStyle)
{
    HWND top = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, hostProc);
    HWND client = CreateHostWindow(nullptr, top, WS_CHILD, 0, hostProc);
    HWND child = CreateHostWindow(nullptr, client, WS_CHILD, WS_EX_MDICHILD, hostProc);
    HWND between = CreateHostWindow(nullptr, child, WS_CHILD, 0, hostProc);
    HWND host = CreateHostWindow(nullptr, between, WS_CHILD, 0, hostProc);
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(host));
    EXPECT_EQ(wrapper->watchedWindow(), child);
    EXPECT_TRUE(wrapper->isMdi());
    EXPECT_EQ(styleOf(host) & Clip, Clip);
    EXPECT_EQ(styleOf(between) & Clip, Clip);
    EXPECT_EQ(styleOf(child), WS_CHILD);
    EXPECT_EQ(styleOf(client), WS_CHILD);
    EXPECT_EQ(styleOf(top), WS_POPUP);
}

TEST_F(ForeignWindowWrapperTest, AHostWithoutParentIsWatchedItselfAndKeepsItsStyle)
{
    HWND host = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, hostProc);
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(host));
    EXPECT_EQ(wrapper->watchedWindow(), host);
    EXPECT_EQ(styleOf(host), WS_POPUP);
}

// A handle is not known before the window exists, so the two flags let a row ask for the host's
// own handle. The value of active counts only when notified is true.
struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool lParamIsHost;  // else lParam 0
    bool wParamIsHost;  // overrides wParam
    bool notified;
    int active;
};

class HostWindowMessages : public ForeignWindowWrapperTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(HostWindowMessages, ReachTheHostsProcedureFirstThenTheCallback)
{
    const MessageCase& c = GetParam();
    HWND host = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, hostProc);
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(host));
    const WPARAM wParam = c.wParamIsHost ? reinterpret_cast<WPARAM>(host) : c.wParam;
    const LPARAM lParam = c.lParamIsHost ? reinterpret_cast<LPARAM>(host) : 0;
    calls.clear();
    // The direct DefWindowProcW call supplies the value to compare with and bypasses hostProc, so
    // only the sent message is expected in calls.
    EXPECT_EQ(SendMessageW(host, c.message, wParam, lParam), DefWindowProcW(host, c.message, wParam, lParam))
        << "the answer is the host procedure's";
    std::vector<Call> expected {proc(host, c.message)};
    if (c.notified)
        expected.push_back(callback(wrapper.get(), c.active));
    EXPECT_EQ(calls, expected);
}

// These rows pin down activationOf. WA_CLICKACTIVE is 2 and still arrives as 1, since a nonzero
// low word means active. 0x10000 has the low word 0, so it reports 0 although its high word, the
// minimized state, is 1. WM_MDIACTIVATE names the window losing activation in wParam and the one
// gaining it in lParam, hence 0 and 1 for the host.
const MessageCase messageCases[] = {
    {"ActivateActive", WM_ACTIVATE, WA_ACTIVE, false, false, true, 1},
    {"ActivateByClick", WM_ACTIVATE, WA_CLICKACTIVE, false, false, true, 1},
    {"ActivateInactive", WM_ACTIVATE, WA_INACTIVE, false, false, true, 0},
    {"ActivateHighWordOnly", WM_ACTIVATE, 0x10000, false, false, true, 0},
    {"SetFocus", WM_SETFOCUS, 0, false, false, true, 1},
    {"MouseActivate", WM_MOUSEACTIVATE, 0, false, false, true, 1},
    {"NcActivateOn", WM_NCACTIVATE, TRUE, false, false, true, 1},
    {"NcActivateOffIsNotReported", WM_NCACTIVATE, FALSE, false, false, false, 0},
    {"MdiDeactivatesTheHost", WM_MDIACTIVATE, 0, false, true, true, 0},
    {"MdiActivatesTheHost", WM_MDIACTIVATE, 0, true, false, true, 1},
    {"MdiNamingNeitherIsNotReported", WM_MDIACTIVATE, 0x1234, false, false, false, 0},
    {"OtherMessage", WM_KEYDOWN, 0x41, false, false, false, 0},
};

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Messages, HostWindowMessages, ::testing::ValuesIn(messageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForeignWindowWrapperTest, ActivationOfTheHostsFrameOnScreenReachesTheCallback)
{
    makeFrame();
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(m_host));
    m_frameWidget.show();
    calls.clear();
    QApplication::setActiveWindow(&m_frameWidget);
    ASSERT_TRUE(m_frameWidget.isActiveWindow());
    auto* other = new QWidget;
    other->show();
    QApplication::setActiveWindow(other);
    // Gaining activation gives two callbacks with 1, one per message. Losing it gives a single 0,
    // because WM_NCACTIVATE then carries wParam 0, which activationOf does not report.
    EXPECT_EQ(calls, (std::vector<Call>{proc(m_frame, WM_NCACTIVATE), callback(wrapper.get(), 1),
                                        proc(m_frame, WM_ACTIVATE), callback(wrapper.get(), 1),
                                        proc(m_frame, WM_NCACTIVATE), proc(m_frame, WM_ACTIVATE),
                                        callback(wrapper.get(), 0)}));
    delete other;
}

TEST_F(ForeignWindowWrapperTest, AClickIntoTheInactiveFrameReportsActivation)
{
    makeFrame();
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(m_host));
    m_frameWidget.show();
    wrapper->show();
    ASSERT_FALSE(m_frameWidget.isActiveWindow());
    calls.clear();
    // The press goes to the wrapper, yet the frame has to hear of it. Only the last two entries
    // are pinned, the frame's procedure and then the callback.
    QTest::mousePress(wrapper.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), callback(wrapper.get(), 1));
    EXPECT_EQ(calls[calls.size() - 2], proc(m_frame, WM_MOUSEACTIVATE)) << "the frame hears of the click";
}

TEST_F(ForeignWindowWrapperTest, AttachingToAQtWidgetMakesAnOrdinaryHiddenChildWithoutHost)
{
    makeFrame();
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(m_host));
    wrapper->show();
    QWidget qtParent;
    wrapper->mySetParent(NativeWindow(&qtParent), nullptr, nullptr, true);
    EXPECT_EQ(wrapper->parentWidget(), &qtParent);
    EXPECT_FALSE(wrapper->isWindow());
    EXPECT_TRUE(wrapper->isHidden());
    EXPECT_EQ(wrapper->pos(), QPoint(0, 0));
    EXPECT_EQ(wrapper->hostWindow(), nullptr);
    EXPECT_EQ(wrapper->watchedWindow(), nullptr);
    EXPECT_EQ(procOf(m_frame), &hostProc);
    // qtParent is destroyed before the unique_ptr and would delete its child, so the wrapper has
    // to leave it first or it would be deleted twice.
    wrapper->setParent(nullptr);
}

TEST_F(ForeignWindowWrapperTest, DetachingWithoutReparentingHidesAndUnwatchesButKeepsTheNativeParent)
{
    makeFrame();
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(m_host));
    m_frameWidget.show();
    wrapper->show();
    bool announced = false;
    QObject::connect(wrapper.get(), &CForeignWindowWrapper::aboutToHide, [&] { announced = true; });
    // With false as the last argument both the native and the Qt parent stay, while the host and
    // the watch are dropped.
    wrapper->mySetParent(nullptr, nullptr, nullptr, false);
    EXPECT_TRUE(wrapper->isHidden());
    EXPECT_TRUE(announced);
    EXPECT_EQ(wrapper->hostWindow(), nullptr);
    EXPECT_EQ(wrapper->watchedWindow(), nullptr);
    EXPECT_EQ(procOf(m_frame), &hostProc);
    EXPECT_EQ(GetParent(wrapper->nativeWindow()), m_host);
    EXPECT_EQ(wrapper->parentWidget(), m_hostWidget);
}

// Removal and detaching are separate steps: myRemoveParent ends the watch and clears both parents,
// and hostWindow turns null only with the mySetParent call after it.
TEST_F(ForeignWindowWrapperTest, RemovedFromItsParentItStillReportsTheHostUntilDetached)
{
    makeFrame();
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(m_host));
    m_frameWidget.show();
    wrapper->show();
    wrapper->myRemoveParent();
    EXPECT_EQ(wrapper->hostWindow(), m_host);
    EXPECT_TRUE(wrapper->isHidden());
    EXPECT_EQ(wrapper->watchedWindow(), nullptr);
    EXPECT_EQ(procOf(m_frame), &hostProc);
    EXPECT_EQ(GetParent(wrapper->nativeWindow()), nullptr);
    EXPECT_EQ(wrapper->parentWidget(), nullptr);

    int hides = 0;
    // Connected after the removal, so the hide that came with it is not counted. The 1 belongs to
    // mySetParent, which announces a hide although the wrapper is already hidden.
    QObject::connect(wrapper.get(), &CForeignWindowWrapper::aboutToHide, [&] { ++hides; });
    wrapper->mySetParent(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(hides, 1) << "only hidden again";
    EXPECT_EQ(wrapper->hostWindow(), nullptr);
    EXPECT_EQ(GetParent(wrapper->nativeWindow()), nullptr);
}

TEST_F(ForeignWindowWrapperTest, RemovalFromAHostThreadFollowsOnTheGuiThread)
{
    makeFrame();
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(m_host));
    m_frameWidget.show();
    wrapper->show();
    std::thread hostThread([&] { wrapper->myRemoveParent(); });
    // The GUI thread blocks here, so myRemoveParent must not wait for it. The frame has its
    // procedure back right after the join, while hiding and reparenting, which Qt allows on the
    // GUI thread alone, follow in processEvents.
    hostThread.join();
    EXPECT_EQ(procOf(m_frame), &hostProc);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wrapper->isHidden());
    EXPECT_EQ(wrapper->parentWidget(), nullptr);
}

TEST_F(ForeignWindowWrapperTest, KeysThatNoWidgetTookReachTheHostAsTheirWindowsMessage)
{
    makeFrame();
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(m_host));
    auto* field = new QLineEdit(wrapper.get());
    auto* plain = new QWidget(wrapper.get());
    plain->setFocusPolicy(Qt::StrongFocus);
    m_frameWidget.show();
    wrapper->show();
    calls.clear();

    auto keyMessages = [] {
        std::vector<Call> keys;
        for (const Call& c : calls) {
            // Keeps the keyboard range and drops focus and activation messages; callback entries
            // have message 0 and fall out too.
            if (c.message >= WM_KEYDOWN && c.message <= WM_SYSKEYUP)
                keys.push_back(c);
        }
        return keys;
    };
    QTest::keyClick(field, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_TRUE(keyMessages().empty()) << "the field took it";
    EXPECT_EQ(field->text(), "a");

    // A plain QWidget ignores key presses, so the event travels up to the wrapper. keyPress sends
    // no release, which leaves WM_KEYDOWN as the one expected message.
    QTest::keyPress(plain, Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_EQ(keyMessages(), std::vector<Call>{proc(m_host, WM_KEYDOWN)});
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(lastWParam, KeyMessageFromEvent(f5).wParam);
    EXPECT_EQ(lastLParam, KeyMessageFromEvent(f5).lParam);
}

TEST_F(ForeignWindowWrapperTest, TwoWrappersOnOneFrameSubclassItOnceAndTheLastGivesItBack)
{
    makeFrame();
    HWND second = CreateHostWindow(nullptr, m_frame, WS_CHILD, 0, hostProc);
    std::unique_ptr<CForeignWindowWrapper> first(attach(m_host));
    std::unique_ptr<CForeignWindowWrapper> other(attach(second));
    ASSERT_EQ(other->watchedWindow(), m_frame);
    // Subclassing the frame a second time would have stored hostWindowProc as the original, and it
    // would then call itself without end.
    EXPECT_EQ(watchedWindow(m_frame).original, &hostProc);

    calls.clear();
    SendMessageW(m_frame, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(calls, (std::vector<Call>{proc(m_frame, WM_SETFOCUS), callback(first.get(), 1), callback(other.get(), 1)}))
        << "the frame's own procedure runs once";

    first.reset();
    EXPECT_EQ(procOf(m_frame), &hostWindowProc) << "the other wrapper still watches";
    calls.clear();
    SendMessageW(m_frame, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(calls, (std::vector<Call>{proc(m_frame, WM_SETFOCUS), callback(other.get(), 1)}));

    other.reset();
    EXPECT_EQ(procOf(m_frame), &hostProc);
    EXPECT_TRUE(watchedWindow(m_frame).watchers.isEmpty());
}

TEST_F(ForeignWindowWrapperTest, AFrameThatWentFirstIsNotTouchedAgain)
{
    HWND host = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, hostProc);
    std::unique_ptr<CForeignWindowWrapper> wrapper(attach(host));
    // From here on IsWindow answers false, so unwatchWindow has to drop the entry without setting
    // a procedure.
    DestroyWindow(host);
    wrapper->mySetParent(nullptr, nullptr, nullptr, true);
    EXPECT_EQ(wrapper->watchedWindow(), nullptr);
    EXPECT_TRUE(watchedWindow(host).watchers.isEmpty());
    EXPECT_EQ(SendMessageW(host, WM_SETFOCUS, 0, 0), 0);
}

TEST_F(ForeignWindowWrapperTest, AWindowWithoutWrapperGetsTheDefaultProcedure)
{
    HWND host = CreateHostWindow(nullptr, nullptr, WS_POPUP, 0, hostProc);
    // The window has no entry in the map, so the message goes to DefWindowProcW, which answers
    // TRUE to WM_NCACTIVATE. The empty list shows that hostProc was bypassed.
    EXPECT_EQ(hostWindowProc(host, WM_NCACTIVATE, 0, 0), TRUE);
    EXPECT_TRUE(calls.empty());
}

} // namespace
