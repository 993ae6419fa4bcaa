/*
 * Tests a property page that places the editor's window inside a host window, from its page
 * information to its teardown. The fixture plays the host with a frame and a child area, both Qt
 * widgets registered as windows, beside an editor root and a page. The root must reach the page
 * through SetObjects before Activate can make a window, and Show needs that window. The test's own
 * thread is the GUI thread, so what a host thread asks for takes effect when the test processes
 * events.
 */
#include "shell/compipropertypage.h"

#include "appserver/foreignwindowwrapper.h"
#include "appserver/watchedwindows.h"
#include "platform/comalloc.h"
#include "platform/windowtable.h"
#include "shell/classfactories.h"
#include "shell/compihxinitialise.h"
#include "shell/editorclsid.h"
#include "shell/propertypagecalls.h"
#include "shell/servercounts.h"
#include "shell/tests/fixturepaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int WorkerLimitMs = 10000;

// Shows whether the frame's window procedure is replaced: it is hostWindowProc while the page is
// active and something else after Deactivate.
WNDPROC procOf(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWL_WNDPROC));
}

class PropertyPageTest : public ::testing::Test {
protected:
    PropertyPageTest()
    {
        m_frame.resize(1000, 760);
        m_hostArea = new QWidget(&m_frame);
        // The area fills the frame below its top 20 rows and leaves room for the 996 by 716 that
        // the page reports.
        m_hostArea->setGeometry(0, 20, 1000, 740);
        m_frameWindow = CreateHostWindow(&m_frame, nullptr, WS_POPUP, 0, nullptr);
        // The frame's window is the parent here; the wrapper is expected to sit in this child
        // window but to watch the frame.
        m_hostWindow = CreateHostWindow(m_hostArea, m_frameWindow, WS_CHILD, 0, nullptr);
        m_root = new CompIHXInitialise(nullptr, fixtureFolder());
        m_page = new CompIPropertyPage;
    }

    ~PropertyPageTest() override
    {
        // A test may release the page itself and set the pointer to null, as the one for the
        // posted teardown does.
        if (m_page)
            m_page->Release();
        m_root->Release();
        // A root released on the GUI thread is deleted by a zero-time timer, so events have to run
        // here, while the application object still exists.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Runs work on a host thread while this, the GUI thread, keeps serving events.
    template <typename Work>
    void onHostThread(Work work)
    {
        std::atomic<bool> finished {false};
        std::thread host([&] {
            work();
            finished = true;
        });
        QElapsedTimer limit;
        limit.start();
        // Joining at once would deadlock with a call such as Deactivate, which waits for work on
        // this very thread. So events are served until the flag is set or the limit passes.
        while (!finished && limit.elapsed() < WorkerLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        host.join();
        ASSERT_TRUE(finished);
    }

    void setRoot()
    {
        // The cast goes through IHXInitialise to pick the IUnknown that a query for that interface
        // answers.
        IUnknown* object = static_cast<IHXInitialise*>(m_root);
        // A failed ASSERT ends this helper only, and the calling test goes on.
        ASSERT_EQ(m_page->SetObjects(1, &object), S_OK);
    }

    QSize reportedSize()
    {
        PROPPAGEINFO info {};
        // The default QSize is -1 by -1, so a failed call cannot be taken for a page of size 0 by
        // 0.
        if (m_page->GetPageInfo(&info) != S_OK)
            return {};
        // GetPageInfo allocates the three strings for its caller, who has to free them.
        CoTaskMemFree(info.pszTitle);
        CoTaskMemFree(info.pszDocString);
        CoTaskMemFree(info.pszHelpFile);
        return {info.size.cx, info.size.cy};
    }

    const RECT m_area {0, 0, 996, 716};
    // QApplication keeps a reference to this count, so it is declared before the application and
    // outlives it.
    int m_argc = 0;
    QApplication m_app {m_argc, nullptr};
    // Widgets need a living QApplication. Declared after it, the frame is built later and
    // destroyed earlier; the host area goes with the frame as its child.
    QWidget m_frame;
    QWidget* m_hostArea = nullptr;
    HWND m_frameWindow = nullptr;
    HWND m_hostWindow = nullptr;
    CompIHXInitialise* m_root = nullptr;
    CompIPropertyPage* m_page = nullptr;
};

TEST_F(PropertyPageTest, PageInfoNeedsTheEditorAndReportsItsTitleAndSize)
{
    EXPECT_EQ(m_page->GetPageInfo(nullptr), E_INVALIDARG);
    PROPPAGEINFO info {};
    EXPECT_EQ(m_page->GetPageInfo(&info), E_UNEXPECTED);

    setRoot();
    ASSERT_EQ(m_page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.cb, sizeof(PROPPAGEINFO));
    EXPECT_EQ(std::u16string(info.pszTitle), u"TERLA-RACK (Multi)");
    EXPECT_EQ(std::u16string(info.pszDocString), u"");
    EXPECT_EQ(std::u16string(info.pszHelpFile), u"");
    EXPECT_EQ(info.dwHelpContext, 0u);
    EXPECT_EQ(QSize(info.size.cx, info.size.cy), QSize(996, 716));
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);

    // No window exists yet, so this Move shows only in the size that the page reports.
    const RECT smaller {0, 0, 800, 600};
    EXPECT_EQ(m_page->Move(&smaller), S_OK);
    EXPECT_EQ(reportedSize(), QSize(800, 600));
    EXPECT_EQ(m_page->IsPageDirty(), S_OK);
    EXPECT_EQ(m_page->Apply(), S_OK);
    EXPECT_EQ(m_page->TranslateAccelerator(nullptr), E_NOTIMPL);
}

TEST_F(PropertyPageTest, OnlyOneObjectThatIsTheEditorIsTaken)
{
    // The page itself serves as the wrong object: a real COM object, but not the editor.
    IPropertyPage* notAnEditor = m_page;
    IUnknown* objects[] = {notAnEditor, static_cast<IHXInitialise*>(m_root)};
    EXPECT_EQ(m_page->SetObjects(1, objects), S_OK);
    EXPECT_EQ(m_page->root(), nullptr) << "another object is ignored";
    // The second object is the editor, but a set of two is ignored as a whole. S_OK comes back
    // either way, so only root() shows the difference.
    EXPECT_EQ(m_page->SetObjects(2, objects), S_OK);
    EXPECT_EQ(m_page->SetObjects(1, nullptr), S_OK);
    EXPECT_EQ(m_page->root(), nullptr);
    // Starting one element further on passes the editor alone.
    EXPECT_EQ(m_page->SetObjects(1, objects + 1), S_OK);
    EXPECT_EQ(m_page->root(), m_root);
}

TEST_F(PropertyPageTest, ActivationPlacesTheEditorWithItsWorkspaceAndMenusInTheHostWindow)
{
    setRoot();
    ASSERT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    // A QPointer turns null when its object is deleted, so it can be tested after a teardown.
    QPointer<CForeignWindowWrapper> wrapper = m_page->wrapper();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->hostWindow(), m_hostWindow);
    EXPECT_EQ(wrapper->watchedWindow(), m_frameWindow);
    EXPECT_EQ(wrapper->parentWidget(), m_hostArea);
    EXPECT_EQ(wrapper->size(), QSize(996, 716));
    auto* workspace = qobject_cast<QMdiArea*>(wrapper->centralWidget());
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace, m_root->workspace());
    QStringList menus;
    for (QAction* action : wrapper->menuBar()->actions())
        menus << action->text();
    EXPECT_TRUE(menus.contains(QStringLiteral("&Windows"))) << menus.join(',').toStdString();

    ASSERT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    EXPECT_EQ(m_page->wrapper(), wrapper.data()) << "a second activation changes nothing";

    EXPECT_EQ(m_page->Show(3), E_INVALIDARG);
    // Qt reports a child widget as visible only if its ancestors are, so the frame is shown before
    // isVisible is asked.
    m_frame.show();
    EXPECT_EQ(m_page->Show(SW_SHOWNORMAL), S_OK);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wrapper->isVisible());
    EXPECT_TRUE(workspace->isVisible()) << "shown by the zero-time timer";
    EXPECT_EQ(m_page->Show(SW_HIDE), S_OK);
    EXPECT_FALSE(wrapper->isVisible());

    // A RECT holds edges, not a size: 810 - 10 = 800 wide and 610 - 10 = 600 high.
    const RECT moved {10, 10, 810, 610};
    EXPECT_EQ(m_page->Move(&moved), S_OK);
    EXPECT_EQ(wrapper->size(), QSize(800, 600));
}

TEST_F(PropertyPageTest, ShowWithoutTheWindowIsUnexpectedAndActivationNeedsTheEditor)
{
    EXPECT_EQ(m_page->Show(SW_SHOWNORMAL), E_UNEXPECTED);
    // Activate answers S_OK even when it makes no window, here for want of an editor and below for
    // want of a rectangle, so the wrapper is what has to be checked.
    EXPECT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    EXPECT_EQ(m_page->wrapper(), nullptr);
    setRoot();
    EXPECT_EQ(m_page->Activate(m_hostWindow, nullptr, FALSE), S_OK);
    EXPECT_EQ(m_page->wrapper(), nullptr);
}

TEST_F(PropertyPageTest, CallsFromAHostThreadAnswerAtOnceAndTakeEffectOnTheGuiThread)
{
    setRoot();
    m_frame.show();
    HRESULT activated = E_FAIL;
    HRESULT shown = E_FAIL;
    std::thread host([&] {
        activated = m_page->Activate(m_hostWindow, &m_area, FALSE);
        shown = m_page->Show(SW_SHOW);
    });
    // No events are served during this join, so it would hang if either call waited for the GUI
    // thread.
    host.join();
    EXPECT_EQ(activated, S_OK);
    EXPECT_EQ(shown, S_OK);
    EXPECT_EQ(m_page->wrapper(), nullptr) << "the GUI thread has not run yet";
    // Activate and Show were both posted and run here in that order; Show would find no window
    // otherwise.
    QCoreApplication::processEvents();
    ASSERT_NE(m_page->wrapper(), nullptr);
    EXPECT_TRUE(m_page->wrapper()->isVisible());
}

TEST_F(PropertyPageTest, DeactivationFromAHostThreadWaitsForTheTeardownAndNeedsTheEditorAgain)
{
    setRoot();
    m_frame.show();
    ASSERT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    ASSERT_EQ(m_page->Show(SW_SHOW), S_OK);
    QPointer<CForeignWindowWrapper> wrapper = m_page->wrapper();
    QPointer<QMdiArea> workspace = m_root->workspace();
    ASSERT_EQ(procOf(m_frameWindow), &hostWindowProc);

    HRESULT deactivated = E_FAIL;
    // Unlike Activate and Show, Deactivate waits for the GUI thread, so a plain join would never
    // end.
    onHostThread([&] { deactivated = m_page->Deactivate(); });
    EXPECT_EQ(deactivated, S_OK);
    EXPECT_FALSE(wrapper) << "the wrapper is gone";
    ASSERT_TRUE(workspace) << "the workspace is parked, not deleted";
    // window() answers the top-level ancestor, so this shows that the workspace has left the
    // host's frame.
    EXPECT_NE(workspace->window(), &m_frame);
    EXPECT_NE(procOf(m_frameWindow), &hostWindowProc) << "the frame has its own procedure back";
    EXPECT_EQ(m_page->root(), nullptr);
    // Deactivate dropped the editor, GetPageInfo fails again, and the helper answers its invalid
    // size.
    EXPECT_EQ(reportedSize(), QSize());

    ASSERT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    EXPECT_EQ(m_page->wrapper(), nullptr) << "no editor without a new SetObjects";
    setRoot();
    ASSERT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    ASSERT_NE(m_page->wrapper(), nullptr);
    EXPECT_EQ(m_page->wrapper()->centralWidget(), workspace.data()) << "the same workspace comes back";
}

TEST_F(PropertyPageTest, ATeardownReenteredWhileOneRunsOnlyDetaches)
{
    setRoot();
    ASSERT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    QPointer<CForeignWindowWrapper> wrapper = m_page->wrapper();
    // Both flags start at the opposite of what is expected, so the test also fails if the handler
    // never runs.
    bool attachedInside = true;
    bool aliveInside = false;
    // The signal comes in the middle of the outer teardown. The inner Deactivate may detach the
    // wrapper from the host window but must not delete it, since the outer call is still using it.
    QObject::connect(wrapper.data(), &CForeignWindowWrapper::aboutToHide, [&] {
        // Disconnecting first keeps the inner call from entering this handler again.
        QObject::disconnect(wrapper.data(), &CForeignWindowWrapper::aboutToHide, nullptr, nullptr);
        m_page->Deactivate();
        aliveInside = !wrapper.isNull();
        attachedInside = wrapper && wrapper->hostWindow();
    });
    EXPECT_EQ(m_page->Deactivate(), S_OK);
    EXPECT_TRUE(aliveInside);
    EXPECT_FALSE(attachedInside);
    EXPECT_FALSE(wrapper) << "the outer teardown finished";
    EXPECT_TRUE(m_root->workspace());
}

TEST_F(PropertyPageTest, APostedTeardownOfAPageThatWentDoesNothing)
{
    auto* record = new IPropertyPage_removeUI_params(m_page);
    ASSERT_TRUE(record->post(IPropertyPage_removeUI_dispatch));
    // The page goes after the record was posted and before events run, so the dispatch has to
    // notice this and not call the page.
    m_page->Release();
    m_page = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(record->performed());
    // The dispatch does not delete the record; it still belongs to the test that made it.
    delete record;
}

TEST_F(PropertyPageTest, ActivatingTheHostsFrameGivesTheEditorTheFocus)
{
    setRoot();
    ASSERT_EQ(m_page->Activate(m_hostWindow, &m_area, FALSE), S_OK);
    ASSERT_EQ(m_page->Show(SW_SHOW), S_OK);
    QMdiArea* workspace = m_root->workspace();
    m_frame.show();
    auto* elsewhere = new QLineEdit;
    elsewhere->show();
    QApplication::setActiveWindow(elsewhere);
    elsewhere->setFocus();
    QCoreApplication::processEvents();
    // The focus must start outside the editor, or the checks below could not tell whether it
    // moved.
    ASSERT_EQ(QApplication::focusWidget(), elsewhere);

    // Activation of another window that is not the host's frame does not move the focus.
    restoreFocusOnActivation(m_page->wrapper(), 1);
    EXPECT_EQ(QApplication::focusWidget(), elsewhere);

    // With the host's frame active, the same call that did nothing above may move the focus.
    QApplication::setActiveWindow(&m_frame);
    QCoreApplication::processEvents();
    ASSERT_EQ(GetActiveWindow(), m_frameWindow);
    // The focus may land on the workspace itself or on a widget inside it.
    auto focusInWorkspace = [workspace] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == workspace || workspace->isAncestorOf(focus));
    };
    // Clears the focus before each check, so that focus left over from an earlier step cannot pass
    // for a restored one.
    auto dropFocus = [] {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
    };
    dropFocus();
    restoreFocusOnActivation(m_page->wrapper(), 0);
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "a deactivation leaves the focus alone";
    restoreFocusOnActivation(m_page->wrapper(), 1);
    EXPECT_TRUE(focusInWorkspace());

    // The whole way: the frame's activation message, the wrapper's callback, the posted call.
    dropFocus();
    SendMessageW(m_frameWindow, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "restored on the GUI thread's next round";
    QCoreApplication::processEvents();
    EXPECT_TRUE(focusInWorkspace());
    // The line edit has no parent that would delete it.
    delete elsewhere;
}

TEST_F(PropertyPageTest, TheServerHandsOutThePagesFactory)
{
    IClassFactory* factory = nullptr;
    ASSERT_EQ(EditorClassObject(CLSID_EditorPropertyPage, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    void* object = nullptr;
    // A non-null outer object asks for aggregation, which this factory refuses.
    EXPECT_EQ(factory->CreateInstance(m_page, IID_IPropertyPage, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    // The count is compared with its earlier value, because other objects in the process may be
    // counted already.
    const int32_t before = ServerCounts::objects();
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPropertyPage, &object), S_OK);
    EXPECT_EQ(ServerCounts::objects(), before + 1);
    // The void pointer holds the interface that was asked for, so it must be cast to exactly that
    // type before the one reference is released.
    static_cast<IPropertyPage*>(object)->Release();
    factory->Release();
}

} // namespace
