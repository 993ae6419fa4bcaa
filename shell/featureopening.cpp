// Opening an add-on's features: creating or reusing the window, placing it in the workspace.
#include "shell/cuserinterfaceserver.h"

#include "addons/framework/plugininterface.h"
#include "appserver/appserver.h"
#include "memapi/imemapi.h"
#include "platform/uuidguid.h"
#include "platform/windowtypes.h"
#include "shell/compihxinitialise.h"
#include "shell/taddondescriptor.h"
#include "utilities/buttonstate.h"
#include "utilities/windowlimit.h"

#include <QApplication>
#include <QMdiArea>
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Keeps the low 14 bits of a feature id: 0x4005 becomes 5.
constexpr int FeatureIdMask = 0x3fff;

// Sizes the window itself; inside a workspace frame, through the frame.
void resizeWindow(QWidget* window, const QSize& size)
{
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // The difference between frame and window is the frame's border and title. With a 210x240
    // frame around a 200x200 window, asking for 300x300 makes the frame 310x340.
    if (frame)
        frame->resize(size + (frame->size() - window->size()));
    else
        window->resize(size);
}

int windowIndexOf(const FeatureDescriptor& descriptor, int featureId)
{
    // An index below 1 counts as not given, and the masked feature id takes its place.
    return descriptor.windowIndex >= 1 ? descriptor.windowIndex : featureId & FeatureIdMask;
}

} // namespace

struct CUserInterfaceServer::OpenFlags {
    // FD_ReturnWidget counts only together with FD_Command; on its own it is ignored.
    explicit OpenFlags(uint16_t bits)
        : command(bits & FD_Command), returnWidget((bits & FD_Command) && (bits & FD_ReturnWidget)),
          single(bits & FD_SingleInstance), noLock(bits & FD_NoLock), tool(bits & FD_ToolWindow),
          keep(bits & FD_KeepOnClose), exclusive(bits & FD_Exclusive), autoOpen(bits & FD_AutoOpen)
    {
    }
    bool command, returnWidget, single, noLock, tool, keep, exclusive, autoOpen;
};

FeatureDescriptor* CUserInterfaceServer::descriptorOf(IGenericEditorPluginInterface* provider, int id, bool alternate)
{
    return alternate ? provider->GetAlternateFeatureDescriptor(id, nullptr)
                     : provider->GetFeatureDescriptor(id, nullptr);
}

// Opens one feature, or with featureId 0 the add-on's auto-open features in turn. Each round reads
// the descriptor, releases it, then reuses or creates the window, places it, and tells the
// provider before showing it. When several windows open, out ends up holding the last one.
void CUserInterfaceServer::openFeature(bool activate, int featureId, TAddOnDescriptor* record, QWidget** out,
                                       const RECT* geometry, int modifierFlags)
{
    if (out)
        *out = nullptr;
    IMemAPI* api = memoryApi();
    if (!record || !record->plugin || !api)
        return;
    const bool alternate = modifierFlags & NS_Utilities::ControlButton;
    // Feature ids start at 1, so an add-on with three features is walked as 1, 2, 3. A given id
    // makes a loop of one round.
    const int first = featureId != 0 ? featureId : 1;
    const int last = featureId != 0 ? featureId : record->plugin->GetFeatureCount(nullptr);
    // Calls made in a round may destroy this server; the guard then ends the loop before another
    // round touches it.
    QPointer<CUserInterfaceServer> self(this);
    for (int id = first; id <= last && self; ++id) {
        FeatureDescriptor* descriptor = descriptorOf(record->plugin, id, alternate);
        if (!descriptor)
            continue;
        IGenericEditorPluginInterface* provider = descriptor->provider ? descriptor->provider : record->plugin;
        const OpenFlags flags(descriptor->flags);
        // Features not marked auto-open open only when asked for by id. The descriptor still has
        // to be released on this path.
        if (featureId == 0 && !flags.autoOpen) {
            record->plugin->ReleaseFeatureDescriptor(descriptor);
            continue;
        }
        // Each lockApi(true) needs its lockApi(false) on the way out of the round, so a new exit
        // below this line must unlock too, under the same noLock test.
        if (!flags.noLock)
            lockApi(true);
        const int windowIndex = windowIndexOf(*descriptor, id);
        const QString key = windowKey(windowIndex, uuidFromGuid(descriptor->addOnId));
        const int reportedId = descriptor->reportedId != 0 ? descriptor->reportedId : id & FeatureIdMask;
        const QString caption = descriptor->caption ? *descriptor->caption : QString();
        if (flags.exclusive)
            closeExclusiveWindows(provider, id, alternate);
        // Nothing may read the descriptor after this. The flags, key, reported id and caption were
        // copied out above for that reason.
        record->plugin->ReleaseFeatureDescriptor(descriptor);

        // Looked up after the exclusive closing, so it reflects what that left behind. QPointer
        // turns null if the window is deleted later.
        QPointer<QWidget> existing = m_windows.value(key);
        if (!flags.command && !flags.noLock)
            CAppServer::PrepareForBusyAction();
        QPointer<QWidget> window = existing;
        // A single-instance feature with a living window is reused. Any other feature gets a new
        // window at each opening, provided there is a workspace.
        const bool create = !(flags.single && existing) && m_workspace;
        if (create) {
            window = createWindow(provider, windowIndex, caption);
            if (window)
                enterWindow(window, key, windowIndex, flags, !existing);
        } else if (flags.single && existing) {
            window = existing;
        }
        if (create && window) {
            IEditorExtensions* extensions = provider->QueryExtension(window, nullptr);
            if (extensions)
                extensions->SetContext(api);
            // A command runs and its window goes, unless it is marked to return the widget and the
            // caller passed out. The API is unlocked before Execute, so the command does not run
            // under this round's lock.
            if (flags.command && !(flags.returnWidget && out)) {
                if (!flags.noLock)
                    lockApi(false);
                if (extensions)
                    extensions->Execute();
                // Execute may already have deleted the window, which the QPointer shows as null.
                if (window)
                    window->deleteLater();
                return;
            }
            if (!flags.command && !placeWindow(window, geometry))
                window = nullptr;
        }
        // Unlocked before the test for a window, so a round that opened nothing gives the lock
        // back as well, and FeatureOpened runs without it.
        if (!flags.noLock)
            lockApi(false);
        if (!window)
            continue;
        if (out)
            *out = window;
        provider->FeatureOpened(window, reportedId);
        if (activate)
            showWindow(window, key);
    }
}

// Closes the windows of the provider's other features, from the same normal or alternate
// descriptor set as the one being opened. The feature's own id is skipped, so its window stays
// available for reuse.
void CUserInterfaceServer::closeExclusiveWindows(IGenericEditorPluginInterface* provider, int featureId, bool alternate)
{
    const int count = provider->GetFeatureCount(nullptr);
    for (int other = 1; other <= count; ++other) {
        if (other == featureId)
            continue;
        FeatureDescriptor* descriptor = descriptorOf(provider, other, alternate);
        if (!descriptor)
            continue;
        const QUuid addOnId = uuidFromGuid(descriptor->addOnId);
        QWidget* window = nullptr;
        if (UI_findWindow(&addOnId, other, &window) == S_OK && window)
            UI_closeWindows(window);
        provider->ReleaseFeatureDescriptor(descriptor);
    }
}

// Makes up to three attempts, freeing more after each refusal: first destroyHiddenWindows, then
// this editor's own hidden windows one by one. The result can be null, and the caller must handle
// that.
QWidget* CUserInterfaceServer::createWindow(IGenericEditorPluginInterface* provider, int windowIndex,
                                            const QString& caption)
{
    // Only a window that the system limit refused is made again: a feature that answers no
    // window (a command that ran by itself, an id without one) is asked once.
    const QByteArray title = caption.toLatin1();
    QWidget* window = provider->CreateFeature(windowIndex, nullptr);
    if (!window)
        return nullptr;
    window = NS_Utilities::checkForSystemLimit(window, title.constData(), true);
    if (window)
        return window;
    destroyHiddenWindows();
    window = provider->CreateFeature(windowIndex, nullptr);
    if (!window)
        return nullptr;
    window = NS_Utilities::checkForSystemLimit(window, title.constData(), true);
    if (window)
        return window;
    purgeHiddenEditorWindows();
    window = provider->CreateFeature(windowIndex, nullptr);
    return window ? NS_Utilities::checkForSystemLimit(window, title.constData(), false) : nullptr;
}

// Deletes this editor's hidden windows one by one, not the hidden windows of anybody else.
void CUserInterfaceServer::purgeHiddenEditorWindows()
{
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (auto it = m_windowIndex.constBegin(); it != m_windowIndex.constEnd(); ++it) {
            auto* window = qobject_cast<QWidget*>(it.key());
            if (window && isHiddenWindow(window) && extensionsOf(window)) {
                deleteWindow(window);
                deleted = true;
                // Deleting a window may change m_windowIndex and invalidate the iterator, so the
                // scan starts again from the beginning. It ends with the first pass that finds
                // nothing to delete.
                break;
            }
        }
    }
}

void CUserInterfaceServer::enterWindow(QWidget* window, const QString& key, int windowIndex, const OpenFlags& flags,
                                       bool isNew)
{
    // Must come before the window is placed and shown, because setWindowFlags hides a widget.
    if (!flags.command && flags.tool)
        window->setWindowFlags(window->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setFont(QFont(QStringLiteral("Arial"), 8));
    // When the key already has a living window, a further one is not entered in m_windows, so
    // lookups by key keep finding the first. It is still indexed and watched below.
    if (isNew) {
        if (flags.keep)
            window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_windows.insert(key, window);
    }
    m_windowIndex.insert(window, windowIndex);
    connect(window, &QObject::destroyed, this, &CUserInterfaceServer::createdEditorsDestroyedHandler);
    window->installEventFilter(this);
}

// The frame's own menu closes on Ctrl+W as the Windows menu's "Close" does; two actions on
// one key make Qt refuse both, so the key stays with the menu.
static void leaveCloseKeyToTheMenu(QMdiSubWindow* frame)
{
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_W);
    QMenu* menu = frame->systemMenu();
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        // Only the one key is taken out; other shortcuts of the action remain.
        if (keys.removeAll(closeKey) > 0)
            action->setShortcuts(keys);
    }
}

// Puts a new window into the workspace and gives it the geometry asked for; false when there
// is no workspace to hold it.
bool CUserInterfaceServer::placeWindow(QWidget* window, const RECT* geometry)
{
    if (!m_workspace)
        return false;
    QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // A window that already has a parent is not wrapped again. If that parent is no workspace
    // frame, the geometry is ignored.
    if (!window->parentWidget()) {
        Qt::WindowFlags frameFlags = Qt::SubWindow;
        if (window->minimumSize() == window->maximumSize()) {
            // A fixed size cannot be maximised; the minimise button stays only where the
            // window's own flags ask for it (or leave the buttons at their defaults).
            const Qt::WindowFlags own = window->windowFlags();
            // CustomizeWindowHint drops the default buttons, so only those named here appear and
            // there is no maximise button.
            frameFlags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint;
            if (!own.testFlag(Qt::CustomizeWindowHint) || own.testFlag(Qt::WindowMinimizeButtonHint))
                frameFlags |= Qt::WindowMinimizeButtonHint;
        }
        frame = m_workspace->addSubWindow(window, frameFlags);
        leaveCloseKeyToTheMenu(frame);
        // The frame goes with the window unless closing only hides it.
        frame->setAttribute(Qt::WA_DeleteOnClose, window->testAttribute(Qt::WA_DeleteOnClose));
        frame->move(0, 0);
        frame->show();
    }
    if (!geometry || !frame)
        return true;
    frame->move(geometry->left, geometry->top);
    // The right and bottom edges are inclusive: left 10 and right 209 make a width of 200.
    const QSize wanted(geometry->right - geometry->left + 1, geometry->bottom - geometry->top + 1);
    const QSize frameExtra = frame->size() - window->size();
    const QSize holder = m_workspace->viewport()->size();
    // Geometry that fills the workspace exactly reopens maximised. With an 800x600 viewport and
    // 8x30 of frame, that is a wanted size of 792x570 at 0,0.
    if (geometry->left == 0 && geometry->top == 0 && wanted + frameExtra == holder)
        frame->showMaximized();
    else
        resizeWindow(window, wanted);
    return true;
}

void CUserInterfaceServer::showWindow(QWidget* window, const QString& key)
{
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // Only a hidden window returns to its remembered geometry; a visible one stays where the user
    // has it. A key without an entry gives a null rectangle and changes nothing.
    if (isHiddenWindow(window)) {
        const QRect closed = m_closedGeometry.value(key);
        if (!closed.isNull()) {
            resizeWindow(window, closed.size());
            if (frame)
                frame->move(closed.topLeft());
        }
    }
    window->show();
    if (frame) {
        frame->show();
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(frame))
            m_workspace->setActiveSubWindow(subWindow);
    }
}
