/*
 * Shows the editor inside a window of the host and takes it out again. A call from another thread
 * that touches windows is packed into a record and posted; its dispatch function checks that the
 * page still lives and calls the same method again on the GUI thread, where the work is done.
 * SetObjects has to supply the root before Activate can build the wrapper, which Show and Move
 * then act on. Deactivate and the last Release both end in removeUI, after which SetObjects is
 * needed again. The last part gives the keyboard focus back when the host's window becomes active.
 */
#include "shell/compipropertypage.h"

#include "addons/framework/plugininterface.h"
#include "appserver/appserver.h"
#include "appserver/foreignwindowwrapper.h"
#include "memapi/imemapi.h"
#include "platform/windowtable.h"
#include "shell/compihxinitialise.h"
#include "shell/cuserinterfaceserver.h"
#include "shell/propertypagecalls.h"
#include "shell/servercounts.h"
#include "utilities/olestring.h"
#include "utilities/systemhelpers.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace {

// Guards the set of live pages, which pages enter and leave on whatever thread creates or deletes
// them while the GUI thread looks them up.
std::mutex livePagesLock;
// To be called with livePagesLock held. The set is created at the first use.
QSet<const IUnknown*>& livePages()
{
    static QSet<const IUnknown*> pages;
    return pages;
}

void removeObjectAtApplicationEnd()
{
    ServerCounts::removeObject();
}

// The page of a record, when both still live.
template <typename Record>
Record* recordOf(QObject* target, CompIPropertyPage** page)
{
    // On null, *page stays as it was and the dispatch function does nothing.
    auto* record = dynamic_cast<Record*>(target);
    if (!record || !CompIPropertyPage::isLivePage(record->target()))
        return nullptr;
    *page = static_cast<CompIPropertyPage*>(static_cast<IPropertyPage*>(record->target()));
    return record;
}

} // namespace

CompIPropertyPage::CompIPropertyPage()
    : m_server(&CAppServer::Instance())
{
    {
        std::lock_guard<std::mutex> lock(livePagesLock);
        // Stored as the IPropertyPage pointer, the same form the destructor removes and
        // QueryInterface hands out.
        livePages().insert(static_cast<IPropertyPage*>(this));
    }
    ServerCounts::addObject();
}

CompIPropertyPage::~CompIPropertyPage()
{
    std::lock_guard<std::mutex> lock(livePagesLock);
    livePages().remove(static_cast<IPropertyPage*>(this));
}

// The pointer is only compared and never followed, so the page it names may already be deleted.
bool CompIPropertyPage::isLivePage(const IUnknown* page)
{
    std::lock_guard<std::mutex> lock(livePagesLock);
    return livePages().contains(page);
}

HRESULT CompIPropertyPage::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPage) {
        *object = static_cast<IPropertyPage*>(this);
        // The pointer handed out carries a reference that the caller must release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CompIPropertyPage::AddRef()
{
    return ++m_count;
}

ULONG CompIPropertyPage::Release()
{
    // The result is kept in a local because dispose may delete the object, after which m_count can
    // no longer be read.
    const ULONG left = --m_count;
    if (left == 0)
        dispose();
    return left;
}

void CompIPropertyPage::dispose()
{
    removeUI();
    // A reference taken while the UI was being removed keeps the page; the next drop to zero comes
    // through here again.
    if (m_count != 0)
        return;
    // Copied first, since the member is gone after the delete.
    CAppServer* server = m_server;
    delete this;
    // The object count that the constructor raised goes down only when the Qt application object
    // is destroyed, not with the page.
    qAddPostRoutine(removeObjectAtApplicationEnd);
    server->release();
}

HRESULT CompIPropertyPage::SetPageSite(IPropertyPageSite*)
{
    return S_OK;
}

HRESULT CompIPropertyPage::Activate(HWND parent, LPCRECT rect, BOOL)
{
    if (!NS_Utilities::mainThreadRunning()) {
        // The host gets S_OK whatever the GUI thread's call answers, and a null rectangle ends
        // here.
        if (rect)
            (new IPropertyPage_Activate_params(this, parent, *rect))->call(IPropertyPage_Activate_dispatch, true);
        return S_OK;
    }
    // One page has at most one wrapper, so a second Activate without a teardown between them
    // changes nothing.
    if (!m_root || m_wrapper || !rect)
        return S_OK;
    // A rectangle of 10, 20, 810, 620 gives the position 10, 20 and the size 800 x 600.
    const QPoint position(rect->left, rect->top);
    const QSize size(rect->right - rect->left, rect->bottom - rect->top);
    auto* wrapper = new CForeignWindowWrapper(parent, &position, &size, onHostWindowActivation);
    // Set before the server is looked up, so that Show, Move and removeUI have a window to act on
    // even when there is no server.
    m_wrapper = wrapper;
    CUserInterfaceServer* server = m_root->userInterfaceServer();
    if (!server)
        return S_OK;
    QMdiArea* workspace = m_root->createWorkspace(wrapper);
    wrapper->setCentralWidget(workspace);
    // Must come before the add-on menus are built: this call deletes the server's popup records
    // and would throw away menus entered earlier.
    server->setMenuBarAndWorkspace(wrapper->menuBar(), workspace);
    m_root->buildAddOnMenus();
    // Shown from the event loop after Activate has returned. With the workspace as context, the
    // call is dropped if the workspace is destroyed first.
    QTimer::singleShot(0, workspace, &QWidget::show);
    return S_OK;
}

HRESULT CompIPropertyPage::Deactivate()
{
    return removeUI();
}

HRESULT CompIPropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    if (!m_root)
        return E_UNEXPECTED;
    const QSize size = m_root->pageSize();
    info->cb = sizeof(PROPPAGEINFO);
    // The strings are made for this call and, by the rules of COM, are the caller's to free.
    info->pszTitle = CreateOLEString(Title);
    info->size = {size.width(), size.height()};
    info->pszDocString = CreateOLEString(u"");
    info->pszHelpFile = CreateOLEString(u"");
    info->dwHelpContext = 0;
    return S_OK;
}

HRESULT CompIPropertyPage::SetObjects(ULONG count, IUnknown** objects)
{
    // Another count leaves an earlier root in place, as does an object of another type.
    if (count != 1 || !objects)
        return S_OK;
    // Only the editor component itself can be shown.
    if (auto* root = dynamic_cast<CompIHXInitialise*>(objects[0]))
        m_root = root;
    return S_OK;
}

HRESULT CompIPropertyPage::Show(UINT command)
{
    if (!NS_Utilities::mainThreadRunning()) {
        (new IPropertyPage_Show_params(this, command))->call(IPropertyPage_Show_dispatch, true);
        return S_OK;
    }
    // The case before Activate and after a teardown. Only a caller on the GUI thread sees this
    // answer.
    if (!m_wrapper)
        return E_UNEXPECTED;
    switch (command) {
    case SW_HIDE:
        m_wrapper->hide();
        return S_OK;
    case SW_SHOWNORMAL:
    case SW_SHOW:
        m_wrapper->show();
        // Comes after the page is shown; the buffer is the one releaseEditorUI has the server fill
        // before it closes the windows.
        if (CUserInterfaceServer* server = m_root ? m_root->userInterfaceServer() : nullptr)
            server->restoreLayoutFromBuffer();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CompIPropertyPage::Move(LPCRECT rect)
{
    if (!rect)
        return S_OK;
    if (!NS_Utilities::mainThreadRunning()) {
        (new IPropertyPage_Move_params(this, *rect))->call(IPropertyPage_Move_dispatch, true);
        return S_OK;
    }
    // Only the size is used; the rectangle's position is ignored.
    const QSize size(rect->right - rect->left, rect->bottom - rect->top);
    // The root gets the size even without a wrapper, because GetPageInfo asks it for the page
    // size.
    if (m_root)
        m_root->setPageSize(size);
    if (m_wrapper)
        m_wrapper->resize(size);
    return S_OK;
}

HRESULT CompIPropertyPage::IsPageDirty()
{
    return S_OK;
}

HRESULT CompIPropertyPage::Apply()
{
    return S_OK;
}

HRESULT CompIPropertyPage::Help(LPCOLESTR)
{
    return S_OK;
}

HRESULT CompIPropertyPage::TranslateAccelerator(MSG*)
{
    return E_NOTIMPL;
}

CForeignWindowWrapper* CompIPropertyPage::wrapper() const
{
    return m_wrapper;
}

HRESULT CompIPropertyPage::removeUI()
{
    if (!NS_Utilities::mainThreadRunning()) {
        if (!m_wrapper)
            return S_OK;
        m_wrapper->myRemoveParent();
        // Unlike the other marshalled calls, this one hands its result back to the host through
        // Deactivate.
        return (new IPropertyPage_removeUI_params(this))->call(IPropertyPage_removeUI_dispatch, false);
    }
    // Re-entered from the event loop of a teardown that runs: that one finishes the work.
    if (m_busy) {
        // With m_busy set this skips the closing of the windows and only detaches the wrapper from
        // the host's window.
        releaseEditorUI();
        return S_OK;
    }
    // A host thread may be waiting for this.
    QThread* gui = QThread::currentThread();
    const QThread::Priority priority = gui->priority();
    gui->setPriority(QThread::TimeCriticalPriority);
    releaseEditorUI();
    // Comes after the editor's windows are closed and the workspace is given up. The guarded
    // pointer becomes null by itself, and deleting null does nothing.
    delete m_wrapper.data();
    m_root = nullptr;
    // QThread::setPriority does not accept InheritPriority, which priority() may have returned, so
    // the normal priority stands in for it.
    gui->setPriority(priority == QThread::InheritPriority ? QThread::NormalPriority : priority);
    return S_OK;
}

void CompIPropertyPage::releaseEditorUI()
{
    // m_busy keeps a nested call from closing the same windows again while the steps below are
    // running.
    if (!m_busy && m_wrapper) {
        m_busy = true;
        IMemAPI* api = m_root ? m_root->memoryApi() : nullptr;
        if (api)
            api->MAPI_setIgnoreIntermediateChanges(true);
        m_wrapper->hide();
        if (CUserInterfaceServer* server = m_root ? m_root->userInterfaceServer() : nullptr) {
            server->destroyHiddenWindows();
            // The order matters: the layout is saved while the windows are still open, then they
            // are closed, and the workspace is dropped last because the closing needs it.
            server->saveLayoutToBuffer();
            server->doCloseAllWindows();
            server->setMenuBarAndWorkspace(nullptr, nullptr);
        }
        // The memory API came from the root, so whenever changes were being ignored this branch is
        // reached and ends that.
        if (m_root) {
            m_root->broadcastState(EditorUIRemoved);
            m_root->createWorkspace(nullptr);
            if (api)
                api->MAPI_setIgnoreIntermediateChanges(false);
        }
        m_busy = false;
    }
    // Tested again, as the steps above may have destroyed the wrapper. This part also runs for a
    // nested call.
    if (m_wrapper && m_wrapper->hostWindow())
        m_wrapper->mySetParent(nullptr, nullptr, nullptr, true);
}

// GUI-thread sides of the marshalled calls

void IPropertyPage_Activate_dispatch(QObject* target)
{
    CompIPropertyPage* page = nullptr;
    // On the GUI thread Activate takes its direct path, and its result goes into the record. The
    // modal flag is not carried over; Activate does not use it.
    if (auto* record = recordOf<IPropertyPage_Activate_params>(target, &page))
        record->complete(page->Activate(record->parent, &record->rect, FALSE));
}

void IPropertyPage_Show_dispatch(QObject* target)
{
    CompIPropertyPage* page = nullptr;
    if (auto* record = recordOf<IPropertyPage_Show_params>(target, &page))
        record->complete(page->Show(record->command));
}

void IPropertyPage_Move_dispatch(QObject* target)
{
    CompIPropertyPage* page = nullptr;
    if (auto* record = recordOf<IPropertyPage_Move_params>(target, &page))
        record->complete(page->Move(&record->rect));
}

void IPropertyPage_removeUI_dispatch(QObject* target)
{
    CompIPropertyPage* page = nullptr;
    // Needs the friend declaration, as removeUI is private.
    if (auto* record = recordOf<IPropertyPage_removeUI_params>(target, &page))
        record->complete(page->removeUI());
}

// Focus

void onHostWindowActivation(QObject* target, int active)
{
    auto* wrapper = qobject_cast<CForeignWindowWrapper*>(target);
    if (!wrapper)
        return;
    QMutexLocker locker(&wrapper->mutex());
    // Only posts; the focus is moved when the event loop gets to the event, not inside the host's
    // activation.
    CAppServer::post(new TMarshallEvent(wrapper, restoreFocusOnActivation, active));
}

namespace {

// The widget that should have the focus when nothing modal or popped up claims it.
QWidget* focusCandidate(QWidget* top)
{
    // A widget that already has the focus inside this window keeps it. Otherwise the choice falls
    // on the active workspace window, then the workspace, then the window itself.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == top)
        return focus;
    if (auto* workspace = top->findChild<QMdiArea*>()) {
        QWidget* active = workspace->activeSubWindow();
        return active ? active : workspace;
    }
    return top;
}

bool hostWindowIsActive(const CForeignWindowWrapper& wrapper)
{
    if (!wrapper.watchedWindow())
        return false;
    if (!wrapper.isMdi())
        return GetActiveWindow() == wrapper.watchedWindow();
    HWND client = GetParent(wrapper.watchedWindow());
    // For an MDI host, the parent of the watched window is asked for its active child, and that
    // must be the window the editor sits in.
    return reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) == wrapper.hostWindow();
}

} // namespace

void restoreFocusOnActivation(QObject* target, int active)
{
    auto* wrapper = qobject_cast<CForeignWindowWrapper*>(target);
    if (!wrapper)
        return;
    // An open popup comes before a modal dialog, and both before the editor's own widgets.
    QWidget* candidate = QApplication::activePopupWidget();
    if (!candidate)
        candidate = QApplication::activeModalWidget();
    const bool neither = !candidate;
    if (neither) {
        QWidget* top = wrapper->window();
        if (!top)
            return;
        candidate = focusCandidate(top);
    }
    // Asked when the event runs, as the host may have switched windows since it was posted. In an
    // MDI host an open popup or modal dialog also ends it here; in other hosts that widget
    // receives the focus.
    if (!active || !hostWindowIsActive(*wrapper) || (wrapper->isMdi() && !neither))
        return;
    candidate->activateWindow();
    candidate->setFocus();
}
