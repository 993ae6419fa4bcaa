/*
 * Emulates Windows window handles on top of Qt. One process-wide table maps each handle to its
 * parent, styles, procedure and optional widget, and a second map leads from the widget back to
 * the handle. CreateHostWindow and NativeWindow add entries through enter, which also ties the
 * widget's events and its destruction to the table. The other functions read copies or change
 * entries under one mutex and leave moving and showing widgets until it is released, on the
 * widget's own thread. Messages run the window's procedure or DefWindowProcW, at once when sent
 * and through Qt's event queue when posted.
 */
#include "platform/windowtable.h"

#include "platform/windowevents.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// What the table knows of one window. Lookups hand out copies, which may be out of date once the
// lock is released, so an edit to a copy does not reach the table.
struct Entry {
    HWND parent = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr;
    // Becomes null by itself when the widget is deleted; null is also normal for a window made
    // without one.
    QPointer<QWidget> widget;
    // True for windows from CreateHostWindow, even with a backing widget, and false for those from
    // NativeWindow. It decides whether FindQtWidget answers and whether the window is destroyed
    // along with its parent.
    bool foreign = false;
    // How the widget looks when it is taken out to a window of its own.
    Qt::WindowFlags topLevelFlags = Qt::Window;
};

class WindowTable {
public:
    static WindowTable& instance()
    {
        static WindowTable* table = new WindowTable; // outlives every widget
        return *table;
    }

    HWND add(const Entry& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Handles count up in steps of 4, starting with 0x1004, and a removed one is not handed
        // out again, so an old handle does not come to mean a newer window.
        m_nextId += 4;
        HWND window = reinterpret_cast<HWND>(m_nextId);
        m_entries.emplace(window, entry);
        if (entry.widget)
            m_byWidget.emplace(entry.widget.data(), window);
        return window;
    }

    // Answers a copy, so that callers can run procedures and touch widgets without holding the
    // lock.
    std::optional<Entry> find(HWND window) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(window);
        if (it == m_entries.end())
            return std::nullopt;
        return it->second;
    }

    // Runs change on the entry under the lock; false for an unknown window.
    bool change(HWND window, const std::function<void(Entry&)>& change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(window);
        if (it == m_entries.end())
            return false;
        // The mutex is not recursive: the callback may edit the entry but must not call back into
        // the table, or the thread would block on itself.
        change(it->second);
        return true;
    }

    HWND byWidget(const QWidget* widget) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_byWidget.find(widget);
        return it == m_byWidget.end() ? nullptr : it->second;
    }

    // Climbs from the widget through its parents to the first one with a window; null when none
    // has one or the widget is null.
    HWND nearest(const QWidget* widget) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (; widget; widget = widget->parentWidget()) {
            auto it = m_byWidget.find(widget);
            if (it != m_byWidget.end())
                return it->second;
        }
        return nullptr;
    }

    // Removes the window and every foreign window below it. A Qt widget's window below it
    // only loses its parent: the widget lives on and may be placed again.
    bool removeTree(HWND window)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_entries.count(window))
            return false;
        // A work list takes the place of recursion. With inner below client below frame, removing
        // frame queues client, and client queues inner, until the list is empty.
        std::vector<HWND> pending {window};
        while (!pending.empty()) {
            HWND current = pending.back();
            pending.pop_back();
            for (auto& [other, entry] : m_entries) {
                if (entry.parent != current)
                    continue;
                if (entry.foreign)
                    pending.push_back(other);
                else
                    entry.parent = nullptr;
            }
            // Erased only after the loop, since erasing entries while walking the map could
            // invalidate the iterator in use.
            eraseLocked(current);
        }
        return true;
    }

    // The desktop is passed as the exception: it has no widget either, but it is the table's own
    // and would add one to the count.
    int countWithoutWidget(HWND except) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int count = 0;
        for (const auto& [window, entry] : m_entries) {
            if (!entry.widget && window != except)
                ++count;
        }
        return count;
    }

    // Runs from the destroyed signal, when the widget part of the object is already gone: the
    // pointer serves only as a map key. The entry's QPointer is null by then, so the handle has to
    // come from m_byWidget.
    void forgetWidget(const QObject* widget)
    {
        HWND window = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_byWidget.find(static_cast<const QWidget*>(widget));
            if (it == m_byWidget.end())
                return;
            window = it->second;
        }
        // Called after the block has released the lock, because removeTree takes the same mutex.
        removeTree(window);
    }

private:
    // The caller holds m_mutex.
    void eraseLocked(HWND window)
    {
        auto it = m_entries.find(window);
        if (it == m_entries.end())
            return;
        // Searched by handle, because the entry's own widget pointer may already be null. A window
        // has one widget at most, so the first match ends the search.
        for (auto byWidget = m_byWidget.begin(); byWidget != m_byWidget.end(); ++byWidget) {
            if (byWidget->second == window) {
                m_byWidget.erase(byWidget);
                break;
            }
        }
        m_entries.erase(it);
    }

    mutable std::mutex m_mutex;
    uintptr_t m_nextId = 0x1000;
    std::unordered_map<HWND, Entry> m_entries;
    // Keyed by address. A deleted widget must leave this map, or a new widget at the same address
    // would be taken for the owner of the old window.
    std::unordered_map<const QWidget*, HWND> m_byWidget;
};

// The last step of both ways to make a window. The entry goes into the table before the widget is
// watched, so that a message caused by the first event already finds its window.
HWND enter(Entry entry)
{
    QWidget* widget = entry.widget.data();
    // isHidden speaks of the widget itself: one that was shown inside a hidden parent still gets
    // WS_VISIBLE, just as the style bit on Windows ignores the parent's state.
    if (widget && !widget->isHidden())
        entry.style |= WS_VISIBLE;
    HWND window = WindowTable::instance().add(entry);
    if (widget) {
        QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { WindowTable::instance().forgetWidget(gone); });
        watchWindowEvents(widget, window);
    }
    return window;
}

// Widgets are touched on their own thread only; from another thread the work follows there
// in call order, and is dropped when the widget goes first.
void onWidgetThread(QWidget* widget, std::function<void()> work)
{
    if (QThread::currentThread() == widget->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(widget, std::move(work), Qt::QueuedConnection);
}

void moveWidget(QWidget* widget, QWidget* parent, bool asChild, Qt::WindowFlags topLevelFlags)
{
    // Changing the parent hides a widget and may move it, so position and shown state are read
    // first and restored afterwards.
    const QRect geometry = widget->geometry();
    const bool shown = !widget->isHidden();
    // Qt::Widget embeds the widget in the parent's area. The saved flags include Qt::Window, so
    // without WS_CHILD it stays a separate window even when it has a parent.
    if (parent && asChild)
        widget->setParent(parent, Qt::Widget);
    else
        widget->setParent(parent, topLevelFlags);
    widget->setGeometry(geometry);
    if (shown)
        widget->show();
}

} // namespace

HWND CreateHostWindow(QWidget* backing, HWND parent, DWORD style, DWORD exStyle, WNDPROC proc)
{
    // A second window for the same widget could not be found through m_byWidget, which holds one
    // handle for each widget.
    if (backing && WindowTable::instance().byWidget(backing))
        return nullptr;
    Entry entry;
    entry.parent = parent;
    entry.style = style;
    entry.exStyle = exStyle;
    entry.proc = proc;
    entry.widget = backing;
    entry.foreign = true;
    return enter(entry);
}

BOOL DestroyWindow(HWND window)
{
    if (window == GetDesktopWindow())
        return FALSE;
    return WindowTable::instance().removeTree(window) ? TRUE : FALSE;
}

HWND NativeWindow(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // This also finds a window that CreateHostWindow gave the widget, so the result is not
    // necessarily one that FindQtWidget answers for.
    if (HWND known = WindowTable::instance().byWidget(widget))
        return known;
    Entry entry;
    entry.style = widget->isWindow() ? WS_POPUP : WS_CHILD;
    entry.widget = widget;
    // A child's flags do not say how it should look on its own, so for a child the default
    // Qt::Window stays.
    if (widget->isWindow())
        entry.topLevelFlags = widget->windowFlags();
    return enter(entry);
}

QWidget* FindQtWidget(HWND window)
{
    std::optional<Entry> entry = WindowTable::instance().find(window);
    return entry && !entry->foreign ? entry->widget.data() : nullptr;
}

QWidget* WindowWidget(HWND window)
{
    std::optional<Entry> entry = WindowTable::instance().find(window);
    return entry ? entry->widget.data() : nullptr;
}

HWND WindowOfWidget(const QWidget* widget)
{
    return WindowTable::instance().nearest(widget);
}

BOOL IsWindow(HWND window)
{
    return WindowTable::instance().find(window) ? TRUE : FALSE;
}

HWND GetParent(HWND window)
{
    std::optional<Entry> entry = WindowTable::instance().find(window);
    return entry ? entry->parent : nullptr;
}

HWND GetDesktopWindow()
{
    // Made on first use as an ordinary entry without widget or parent. Top-level windows do not
    // store it as their parent; GetAncestor puts it in where it is asked for.
    static const HWND desktop = CreateHostWindow(nullptr, nullptr, 0, 0, nullptr);
    return desktop;
}

HWND GetAncestor(HWND window, UINT flags)
{
    if (!IsWindow(window) || window == GetDesktopWindow())
        return nullptr;
    HWND parent = GetParent(window);
    if (flags == GA_PARENT)
        return parent ? parent : GetDesktopWindow();
    if (flags != GA_ROOT)
        return nullptr;
    // Follows the table's parents, not the widgets': inner below client below frame gives frame,
    // and a window without a parent is its own root.
    HWND root = window;
    for (; parent; parent = GetParent(parent))
        root = parent;
    return root;
}

HWND SetParent(HWND window, HWND parent)
{
    // An unknown parent is refused before anything changes; a null one is valid and makes the
    // window top-level.
    if (parent && !IsWindow(parent))
        return nullptr;
    Entry before;
    // The old entry is copied and the new parent set under one lock, so the answer is the parent
    // this very call replaced.
    const bool known = WindowTable::instance().change(window, [&](Entry& entry) {
        before = entry;
        entry.parent = parent;
    });
    if (!known)
        return nullptr;
    if (QWidget* widget = before.widget.data()) {
        // The work may run later, and the parent's widget may be gone by then; the QPointer is
        // null in that case and the widget becomes a window of its own. The same happens when the
        // new parent has no widget.
        QPointer<QWidget> parentWidget = WindowWidget(parent);
        // Taken from the style at the time of the call, so a style set afterwards does not affect
        // a move already queued.
        const bool asChild = (before.style & WS_CHILD) != 0;
        onWidgetThread(widget, [widget, parentWidget, asChild, flags = before.topLevelFlags] {
            moveWidget(widget, parentWidget.data(), asChild, flags);
        });
    }
    return before.parent;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    std::optional<Entry> entry = WindowTable::instance().find(window);
    if (!entry)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(entry->style);
    case GWL_EXSTYLE:
        return LONG_PTR(entry->exStyle);
    case GWL_WNDPROC:
        // A missing procedure reads as DefWindowProcW, so that a caller who replaces it has
        // something to chain to.
        return reinterpret_cast<LONG_PTR>(entry->proc ? entry->proc : &DefWindowProcW);
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    LONG_PTR previous = 0;
    // Only the table changes here: a new WS_CHILD bit reaches the widget with the next SetParent,
    // and WS_VISIBLE does not show or hide it. An unknown window leaves the answer at 0.
    WindowTable::instance().change(window, [&](Entry& entry) {
        switch (index) {
        case GWL_STYLE:
            previous = LONG_PTR(entry.style);
            entry.style = DWORD(value);
            break;
        case GWL_EXSTYLE:
            previous = LONG_PTR(entry.exStyle);
            entry.exStyle = DWORD(value);
            break;
        case GWL_WNDPROC:
            previous = reinterpret_cast<LONG_PTR>(entry.proc ? entry.proc : &DefWindowProcW);
            entry.proc = reinterpret_cast<WNDPROC>(value);
            break;
        default:
            break;
        }
    });
    return previous;
}

BOOL ShowWindow(HWND window, int command)
{
    // Only SW_HIDE hides; every other command counts as a plain show.
    const bool show = command != int(SW_HIDE);
    Entry before;
    const bool known = WindowTable::instance().change(window, [&](Entry& entry) {
        before = entry;
        // The bit changes at once, even if the widget follows later on its own thread. The
        // widget's show or hide event then writes it again through noteWindowVisible.
        entry.style = show ? entry.style | WS_VISIBLE : entry.style & ~WS_VISIBLE;
    });
    if (!known)
        return FALSE;
    if (QWidget* widget = before.widget.data())
        onWidgetThread(widget, [widget, show] { widget->setVisible(show); });
    return (before.style & WS_VISIBLE) ? TRUE : FALSE;
}

// Called while the widget is already being shown or hidden, so it touches the style alone;
// ShowWindow would act on the widget once more.
void noteWindowVisible(HWND window, bool visible)
{
    WindowTable::instance().change(window, [visible](Entry& entry) {
        entry.style = visible ? entry.style | WS_VISIBLE : entry.style & ~WS_VISIBLE;
    });
}

// Runs the procedure directly on the calling thread, whatever thread the widget belongs to. The
// lock is free by then, so the procedure can use the table and send further messages.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<Entry> entry = WindowTable::instance().find(window);
    if (!entry)
        return 0;
    return CallWindowProcW(entry->proc ? entry->proc : &DefWindowProcW, window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<Entry> entry = WindowTable::instance().find(window);
    // The receiver decides the thread on which the message arrives: the widget's, or the
    // application object's for a window without a widget. Without either the post fails.
    QObject* receiver = entry && entry->widget ? static_cast<QObject*>(entry->widget.data()) : QCoreApplication::instance();
    if (!entry || !receiver)
        return FALSE;
    // Handles are never reused, so a window that went in between is simply unknown then.
    QMetaObject::invokeMethod(receiver, [=] { SendMessageW(window, message, wParam, lParam); }, Qt::QueuedConnection);
    return TRUE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        // The parents are asked first. A parent that also uses the default asks its own parent in
        // turn, so with no other answer on the way the topmost window settles it with MA_ACTIVATE.
        if (HWND parent = GetParent(window)) {
            if (LRESULT answer = SendMessageW(parent, message, wParam, lParam))
                return answer;
        }
        return MA_ACTIVATE;
    case WM_MDIGETACTIVE: {
        // Read from Qt's own state, not from earlier messages. currentSubWindow still names the
        // child while the application is inactive; a window whose widget is no QMdiArea answers 0.
        auto* area = qobject_cast<QMdiArea*>(WindowWidget(window));
        return area ? reinterpret_cast<LRESULT>(tableWindowOf(area->currentSubWindow())) : 0;
    }
    case WM_NCACTIVATE:
        return TRUE;
    default:
        return 0;
    }
}

HWND tableWindowOf(const QWidget* widget)
{
    return widget ? WindowTable::instance().byWidget(widget) : nullptr;
}

HWND GetActiveWindow()
{
    // An active dialog without a window of its own answers with its nearest ancestor's; null when
    // no window of the application is active.
    return WindowOfWidget(QApplication::activeWindow());
}

int CountWindowsWithoutWidget()
{
    // The argument is evaluated before the count takes the lock, which matters because the first
    // call of GetDesktopWindow adds an entry and locks the table itself.
    return WindowTable::instance().countWithoutWidget(GetDesktopWindow());
}
