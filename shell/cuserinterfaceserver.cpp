/*
 * Keeps track of the editor's windows, popups and menu actions, and carries out what the add-ons
 * ask for through the UI_ calls. A window is found by a key of its index and add-on GUID. When it
 * closes, eventFilter notes its geometry; when its deferred deletion comes, eventFilter takes the
 * memory API's lock, and createdEditorsDestroyedHandler removes the window from the maps and gives
 * the lock back. Popup records last only until the next setMenuBarAndWorkspace. The methods that
 * close or destroy windows do nothing off the GUI thread.
 */
#include "shell/cuserinterfaceserver.h"

#include "appserver/appserver.h"
#include "memapi/imemapi.h"
#include "shell/addonlist.h"
#include "shell/compihxinitialise.h"
#include "utilities/helpdocument.h"
#include "utilities/modaldialogobserver.h"
#include "utilities/systemhelpers.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Ids of the "&Windows" popup and its two items.
constexpr int WindowsMenuId = 80;
constexpr int CloseAllItemId = 81;
constexpr int CloseItemId = 82;

const char* const EditorTitle = "TERLA-RACK (Multi)";

} // namespace

// A window counts as hidden when it or its workspace frame was hidden, not when only the
// page around the workspace is.
bool isHiddenWindow(const QWidget* window)
{
    const auto* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
    // isHidden and not !isVisible: the page's teardown hides the wrapper before it destroys hidden
    // windows, and with isVisible every open window would count as hidden and be lost before the
    // layout is saved.
    return frame ? frame->isHidden() : window->isHidden();
}

// Deleting the frame deletes the window as its child. No close event is sent on this way, so
// eventFilter records no geometry.
void deleteWindow(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (frame)
        delete frame;
    else
        delete window;
}

namespace {

bool onGuiThread()
{
    return NS_Utilities::mainThreadRunning();
}

} // namespace

CUserInterfaceServer::CUserInterfaceServer(CompIHXInitialise* root)
    : m_root(root), m_modalObserver(new TModalDialogObserver(this))
{
}

CUserInterfaceServer::~CUserInterfaceServer()
{
    // Drops the popup records and, on the GUI thread, the hidden windows, unless the memory API is
    // closing down.
    setMenuBarAndWorkspace(nullptr, nullptr);
    // This widget has no parent to delete it; it is null when it was never needed.
    delete m_hiddenParent;
}

QString CUserInterfaceServer::windowKey(int windowIndex, const QUuid& addOnId)
{
    // Index 3 gives "3;" followed by the GUID in braces, as QUuid::toString writes it.
    return QStringLiteral("%1;%2").arg(windowIndex).arg(addOnId.toString());
}

IMemAPI* CUserInterfaceServer::memoryApi() const
{
    return m_root ? m_root->memoryApi() : nullptr;
}

// Each call with true needs one with false. Without a memory API neither does anything.
void CUserInterfaceServer::lockApi(bool take) const
{
    if (IMemAPI* api = memoryApi())
        api->MAPI_lock(take);
}

void CUserInterfaceServer::processPendingEvents()
{
    // User input is held back, so no click or key can start another action in the middle of this
    // one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// IClientServices

HRESULT CUserInterfaceServer::UI_workspace(QMdiArea** out)
{
    if (!out)
        return E_FAIL;
    *out = m_workspace;
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_addOnFolder(IGenericEditorPluginInterface* addOn, QString* out)
{
    TAddOnDescriptor* record = m_root && m_root->addOns() ? m_root->addOns()->recordOf(addOn) : nullptr;
    if (!record || !out)
        return E_FAIL;
    *out = record->folder.absolutePath();
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_addOnByGuid(const QUuid* addOnId, IGenericEditorPluginInterface** out)
{
    if (!out || !addOnId || !m_root || !m_root->addOns())
        return E_FAIL;
    // An unknown GUID sets *out to null and fails, while bad arguments fail above without touching
    // *out.
    TAddOnDescriptor* record = m_root->addOns()->recordById(*addOnId);
    *out = record ? record->plugin : nullptr;
    return record ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::UI_findWindow(const QUuid* addOnId, int windowIndex, QWidget** out)
{
    if (out)
        *out = nullptr;
    // Only bad arguments fail. A window that is not open, or already destroyed, is S_OK with a
    // null *out.
    if (!out || windowIndex <= 0 || !addOnId)
        return E_FAIL;
    *out = m_windows.value(windowKey(windowIndex, *addOnId));
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_reparentWindow(QWidget* window, QWidget* parent, const QPoint& position, bool show)
{
    if (!window)
        return E_FAIL;
    // The flags are passed along because the plain setParent would reset them. Qt hides a widget
    // when its parent changes, so without show it stays hidden.
    window->setParent(parent, window->windowFlags());
    window->move(position);
    if (show)
        window->show();
    const auto index = m_windowIndex.find(window);
    // The sign tells whether the window was given a parent here: index 5 becomes -5 with one and 5
    // again without. Taking the absolute value first makes repeated calls harmless.
    if (index != m_windowIndex.end())
        index.value() = parent ? -std::abs(index.value()) : std::abs(index.value());
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_openFeature(const QUuid* addOnId, int featureId, QWidget** out, const RECT* geometry,
                                             bool activate)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (m_root)
        m_root->openFeatureByGuid(0, activate, addOnId ? *addOnId : QUuid(), featureId, out, this, geometry);
    // Success is judged by whether a window came back.
    return *out ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::UI_closeWindows(QWidget* window)
{
    if (!onGuiThread())
        return E_FAIL;
    if (window) {
        closeWindow(window);
        return S_OK;
    }
    // Running the event loop below may delete this server, so the guarded pointer is asked before
    // any member is used again.
    QPointer<CUserInterfaceServer> self(this);
    doCloseAllWindows();
    processPendingEvents();
    if (self)
        destroyHiddenWindows();
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_restoreWindows(bool fromBuffer)
{
    if (fromBuffer)
        restoreLayoutFromBuffer();
    else
        postReopenSavedEditorWindows(true);
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_menuByName(QString name, QMenu** out)
{
    if (!out)
        return E_FAIL;
    // A name not seen before gets a new, empty popup.
    PopupRecord* record = popupByName(name, -1);
    *out = record->popup;
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_menuById(int id, QMenu** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    for (PopupRecord* record : std::as_const(m_popups)) {
        // A record can outlive its menu, so those with a destroyed popup are passed over.
        if (record->id == id && record->popup) {
            *out = record->popup;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CUserInterfaceServer::UI_activeWindow(QWidget** out)
{
    if (!out)
        return E_FAIL;
    // No active window is not a failure: the answer is S_OK with null, and doCloseWindow passes
    // that null on to closeWindow.
    QMdiSubWindow* active = m_workspace ? m_workspace->activeSubWindow() : nullptr;
    *out = active ? active->widget() : nullptr;
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_refreshMidiPorts()
{
    if (!m_root)
        return E_FAIL;
    m_root->refreshPortLists();
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_closeTopLevel()
{
    if (!m_workspace)
        return E_FAIL;
    m_workspace->window()->close();
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_showHelp(const QString& baseName)
{
    NS_Utilities::ShowHelpDocumentation(QString::fromLatin1(EditorTitle), m_workspace,
                                        QStringLiteral("%1.pdf").arg(baseName),
                                        reinterpret_cast<const void*>(&CUserInterfaceServer::windowKey));
    return S_OK;
}

HRESULT CUserInterfaceServer::UI_saveLayout(QDataStream& stream)
{
    return persistLayout(false, stream);
}

HRESULT CUserInterfaceServer::UI_loadLayout(QDataStream& stream)
{
    return persistLayout(true, stream);
}

CompIHXInitialise* CUserInterfaceServer::UI_framework()
{
    return m_root;
}

// Menus

QMenuBar* CUserInterfaceServer::menuBar() const
{
    return m_menuBar;
}

void CUserInterfaceServer::registerMenuId(int id, QAction* action)
{
    // Negative ids mean no id and are not entered; a later action with the same id replaces the
    // earlier one.
    if (id >= 0 && action)
        m_menuIds.insert(id, action);
}

QAction* CUserInterfaceServer::actionById(int id) const
{
    return m_menuIds.value(id);
}

void CUserInterfaceServer::deletePopupRecords()
{
    // Deletes the records only. The menus made here are children of the workspace and go with it.
    qDeleteAll(m_popups);
    m_popups.clear();
    m_menuIds.clear();
}

void CUserInterfaceServer::setMenuBarAndWorkspace(QMenuBar* menuBar, QMdiArea* workspace)
{
    m_menuBar = menuBar;
    m_workspace = workspace;
    // The old records belong to the previous menu bar, so the menus have to be built again after
    // this call.
    deletePopupRecords();
    IMemAPI* api = memoryApi();
    const bool closingDown = api && api->MAPI_closingDown(false) == S_OK;
    // Hidden windows are left alone while the memory API is closing down, and on any other thread.
    if (onGuiThread() && !closingDown)
        destroyHiddenWindows();
}

PopupRecord* CUserInterfaceServer::popupByName(const QString& name)
{
    return popupByName(name, -1);
}

PopupRecord* CUserInterfaceServer::popupByName(const QString& name, int id)
{
    // A reference into the map, so a new name is entered by the assignment below. The record
    // returned is never null, but its popup is once the menu has been destroyed.
    PopupRecord*& record = m_popups[name];
    if (!record) {
        record = new PopupRecord;
        record->popup = new QMenu(name, m_workspace);
    }
    record->id = id;
    return record;
}

void CUserInterfaceServer::buildWindowsMenu()
{
    PopupRecord* record = popupByName(tr("&Windows"), WindowsMenuId);
    QMenu* popup = record->popup;
    if (!popup)
        return;
    // Null for an empty popup, in which case Qt appends. Either way the order is Close, Close All,
    // a separator, then whatever was there before.
    QAction* first = popup->actions().value(0);
    QAction* close = new QAction(tr("Close"), popup);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, &CUserInterfaceServer::doCloseWindow);
    QAction* closeAll = new QAction(tr("Close All"), popup);
    closeAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    connect(closeAll, &QAction::triggered, this, &CUserInterfaceServer::doCloseAllWindows);
    popup->insertAction(first, close);
    popup->insertAction(first, closeAll);
    popup->insertSeparator(first);
    registerMenuId(CloseItemId, close);
    registerMenuId(CloseAllItemId, closeAll);
    // The unique connection keeps a second build on the same popup from connecting the slot twice.
    connect(popup, &QMenu::aboutToShow, this, &CUserInterfaceServer::windowsMenuAboutToShow, Qt::UniqueConnection);
}

void CUserInterfaceServer::windowsMenuAboutToShow()
{
    bool anyShown = false;
    if (m_workspace) {
        // Hidden windows stay in the workspace's list, so the frames have to be asked one by one.
        for (QMdiSubWindow* frame : m_workspace->subWindowList())
            anyShown = anyShown || !frame->isHidden();
    }
    for (int id : {CloseItemId, CloseAllItemId}) {
        if (QAction* action = actionById(id))
            action->setEnabled(anyShown);
    }
}

void CUserInterfaceServer::layerMenuAboutToShow()
{
}

void CUserInterfaceServer::editor_helper(quint32 id, TAddOnDescriptor* desc, quint32 modifierFlags)
{
    openFeature(true, int(id), desc, nullptr, nullptr, int(modifierFlags));
}

// Closing

void CUserInterfaceServer::closeWindow(QWidget* window)
{
    if (!onGuiThread())
        return;
    lockApi(true);
    // When the open popups could not be cancelled, the window stays open. A null window is allowed
    // and closes nothing.
    if (window && NS_Utilities::cancelPopupWidgets()) {
        CAppServer::PrepareForBusyAction();
        // A window in the workspace is closed through its frame, one without a frame by itself.
        QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        (frame ? frame : window)->close();
    }
    // Given back before the event loop runs, so the handlers of pending events do not run under
    // this lock.
    lockApi(false);
    processPendingEvents();
}

void CUserInterfaceServer::doCloseWindow()
{
    QWidget* active = nullptr;
    UI_activeWindow(&active);
    closeWindow(active);
}

void CUserInterfaceServer::window_close(int)
{
    doCloseWindow();
}

void CUserInterfaceServer::doCloseAllWindows()
{
    if (!onGuiThread())
        return;
    lockApi(true);
    // Unlike closeWindow, this does not run pending events afterwards; UI_closeWindows does that
    // itself.
    if (m_workspace && NS_Utilities::cancelPopupWidgets()) {
        CAppServer::PrepareForBusyAction();
        m_workspace->closeAllSubWindows();
    }
    lockApi(false);
}

void CUserInterfaceServer::window_closeAll(int)
{
    doCloseAllWindows();
}

bool CUserInterfaceServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        auto* window = qobject_cast<QWidget*>(watched);
        const QString key = m_windows.key(window);
        // An object that is not one of the keyed windows gives an empty key and is ignored.
        if (window && !key.isEmpty()) {
            const QWidget* frame = window->parentWidget();
            // The position is the frame's and the size the window's: a frame at 40, 30 around a
            // window of 300 x 200 is kept as 40, 30, 300, 200.
            m_closedGeometry.insert(key, QRect(frame ? frame->pos() : QPoint(0, 0), window->size()));
        }
    } else if (event->type() == QEvent::DeferredDelete && memoryApi() && !m_lockedForDeletion.contains(watched)) {
        // Taken once for each window, which the set ensures, and held until
        // createdEditorsDestroyedHandler runs for it.
        lockApi(true);
        m_lockedForDeletion.insert(watched);
    }
    // The event is only observed and goes on to the window.
    return false;
}

void CUserInterfaceServer::createdEditorsDestroyedHandler(QObject* window)
{
    IMemAPI* api = memoryApi();
    if (api)
        api->MAPI_suspendNotifications(true);
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // The window is being destroyed, so its guarded pointer may already be null; both forms
        // are removed. The argument serves only as an address to compare.
        if (it.value().isNull() || it.value() == window)
            it = m_windows.erase(it);
        else
            ++it;
    }
    m_windowIndex.remove(window);
    // A window deleted directly, as deleteWindow does, never took the lock, so it is released only
    // for those in the set.
    if (m_lockedForDeletion.remove(window))
        lockApi(false);
    if (api)
        api->MAPI_suspendNotifications(false);
    if (m_workspace && !m_workspace->activeSubWindow())
        m_workspace->setFocus();
}

void CUserInterfaceServer::destroyHiddenWindows()
{
    if (!onGuiThread())
        return;
    lockApi(true);
    // Works on a copy, since each deletion changes m_windows through
    // createdEditorsDestroyedHandler. The guarded pointers turn null for windows that went along
    // with an earlier one.
    const QList<QPointer<QWidget>> windows = m_windows.values();
    for (const QPointer<QWidget>& window : windows) {
        if (!window || !isHiddenWindow(window) || !memoryApi())
            continue;
        deleteWindow(window);
    }
    lockApi(false);
}

QWidget* CUserInterfaceServer::hiddenParentWidget(bool create)
{
    // Widgets may be created only on the GUI thread, so elsewhere the answer is the existing
    // widget or null.
    if (!m_hiddenParent && create && onGuiThread())
        m_hiddenParent = new QWidget;
    return m_hiddenParent;
}
