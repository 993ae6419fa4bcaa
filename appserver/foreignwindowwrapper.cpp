/*
 * Embeds a frameless Qt main window in a native host window. mySetParent() settles the attachment:
 * a Qt widget as host turns the wrapper into its child, while a native host is recorded, watched
 * for activation and made the native parent. The wrapper remembers one watched window at a time,
 * so stopWatching() comes before a new watch(). Keys left over travel the other way, posted to
 * m_host.
 */
#include "appserver/foreignwindowwrapper.h"

#include "appserver/watchedwindows.h"

#include "platform/keymessage.h"
#include "platform/windowtable.h"

#include <QKeyEvent>
#include <QMutexLocker>

namespace {

constexpr DWORD TopStyleBits = WS_POPUP | WS_CHILD;
constexpr DWORD ClipStyles = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

// The window whose activation tells the host window's: the MDI child that holds it, else the
// top-level window (which, as every window between, clips its children from then on).
HWND windowToWatch(HWND host, bool* mdi)
{
    if (!GetParent(host))
        return host;
    HWND remembered = nullptr;
    // GA_PARENT of a top-level window is the desktop, whose own parent is null, so the loop ends
    // before the desktop and remembered is the top-level window.
    for (HWND current = host; GetAncestor(current, GA_PARENT); current = GetAncestor(current, GA_PARENT)) {
        if (GetWindowLongPtrW(current, GWL_EXSTYLE) & LONG_PTR(WS_EX_MDICHILD)) {
            *mdi = true;
            return current;
        }
        SetWindowLongPtrW(current, GWL_STYLE, GetWindowLongPtrW(current, GWL_STYLE) | LONG_PTR(ClipStyles));
        remembered = current;
    }
    return remembered;
}

} // namespace

CForeignWindowWrapper::CForeignWindowWrapper(HWND host, const QPoint* position, const QSize* size,
                                             ActivationCallback activationCallback)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
    , m_activationCallback(activationCallback)
{
    // The mutex is recursive because mySetParent() locks it again while the constructor holds it.
    QMutexLocker locker(&m_mutex);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // No dock-window menu on a right click.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Must come before mySetParent(), which neither watches nor reparents while m_native is null.
    m_native = NativeWindow(this);
    mySetParent(host, position, size, true);
}

CForeignWindowWrapper::~CForeignWindowWrapper()
{
    QMutexLocker locker(&m_mutex);
    if (!m_host)
        return;
    stopWatching();
    if (!nativeExists())
        return;
    setNativeTopStyle(WS_POPUP);
    SetParent(m_native, nullptr);
}

void CForeignWindowWrapper::mySetParent(HWND host, const QPoint* position, const QSize* size, bool reparentNative)
{
    QMutexLocker locker(&m_mutex);
    QWidget* hostWidget = host ? FindQtWidget(host) : nullptr;
    if (hostWidget && hostWidget != this) {
        attachToQtWidget(hostWidget);
        return;
    }
    if (!host && m_host)
        ShowWindow(m_native, SW_HIDE);
    m_host = host;
    if (host) {
        const QPoint at = position ? *position : QPoint(0, 0);
        const QSize extent = size ? *size : QSize(0, 0);
        setGeometry(at.x(), at.y(), extent.width(), extent.height());
    }
    if (nativeExists()) {
        stopWatching();
        if (host && !hostWidget)
            watch(host);
    }
    if (reparentNative && nativeExists()) {
        // The child style has to be in place before SetParent() puts the window into a host.
        setNativeTopStyle(m_host ? WS_CHILD : WS_POPUP);
        SetParent(m_native, m_host);
    }
    if (m_host)
        raise();
}

void CForeignWindowWrapper::myRemoveParent()
{
    QMutexLocker locker(&m_mutex);
    if (!m_host)
        return;
    if (nativeExists())
        ShowWindow(m_native, SW_HIDE);
    stopWatching();
    if (nativeExists())
        SetParent(m_native, nullptr);
}

void CForeignWindowWrapper::setVisible(bool visible)
{
    if (!visible)
        emit aboutToHide();
    QMainWindow::setVisible(visible);
}

void CForeignWindowWrapper::keyPressEvent(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_host)
        return;
    const KeyMessage message = KeyMessageFromEvent(*event);
    PostMessageW(m_host, message.message, message.wParam, message.lParam);
}

// With m_host null the destructor skips its unhooking and reparenting, and keys are no longer
// forwarded. The wrapper ends up hidden at the widget's corner, so the caller has to show it.
void CForeignWindowWrapper::attachToQtWidget(QWidget* widget)
{
    stopWatching();
    m_mdi = false;
    m_host = nullptr;
    setParent(widget, Qt::Widget);
    move(0, 0);
    hide();
}

void CForeignWindowWrapper::watch(HWND host)
{
    HWND window = windowToWatch(host, &m_mdi);
    if (!window)
        return;
    // The entry carries this wrapper's address, so stopWatching() must withdraw it before the
    // wrapper is destroyed.
    m_previousProc = watchWindow(window, {this, host, m_activationCallback});
    m_watched = window;
}

void CForeignWindowWrapper::stopWatching()
{
    if (!m_watched)
        return;
    unwatchWindow(m_watched, this);
    m_watched = nullptr;
    m_previousProc = nullptr;
}

bool CForeignWindowWrapper::nativeExists() const
{
    return m_native && IsWindow(m_native);
}

// Swaps only the popup and child bits and leaves the rest: a visible popup, 0x90000000, given
// WS_CHILD becomes 0x50000000 and keeps WS_VISIBLE.
void CForeignWindowWrapper::setNativeTopStyle(DWORD topStyle)
{
    const LONG_PTR style = GetWindowLongPtrW(m_native, GWL_STYLE);
    SetWindowLongPtrW(m_native, GWL_STYLE, (style & ~LONG_PTR(TopStyleBits)) | LONG_PTR(topStyle));
}
