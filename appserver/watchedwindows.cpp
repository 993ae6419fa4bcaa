/*
 * Replaces the procedure of host windows and tells the watchers about activation. watchWindow and
 * unwatchWindow keep one map entry per window, and hostWindowProc looks it up for each message,
 * runs the original procedure and then calls the watchers.
 */
#include "appserver/watchedwindows.h"

#include "appserver/foreignwindowwrapper.h"

#include "platform/windowtable.h"

#include <QMap>

#include <mutex>

namespace {

// Attach and detach run on the caller's thread and the procedure on the window's, so the
// map has a lock; nothing is called back under it.
std::mutex mapLock;
QMap<HWND, WatchedWindow> watched;

struct Activation {
    bool notify = false;
    int active = 0;
};

// Notifies with active reduced to 0 or 1. MDI activation depends on the watcher's host, so the
// answer can differ between watchers of one window.
Activation activationOf(UINT message, WPARAM wParam, LPARAM lParam, HWND host)
{
    switch (message) {
    case WM_ACTIVATE:
        return {true, LoWord(wParam) != 0};
    case WM_SETFOCUS:
    case WM_MOUSEACTIVATE:
        return {true, 1};
    case WM_NCACTIVATE:
        return {wParam != 0, wParam != 0};
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(wParam) == host)
            return {true, 0};
        if (reinterpret_cast<HWND>(lParam) == host)
            return {true, 1};
        return {};
    default:
        return {};
    }
}

} // namespace

WNDPROC watchWindow(HWND window, const WindowWatcher& watcher)
{
    std::lock_guard<std::mutex> lock(mapLock);
    auto it = watched.find(window);
    if (it == watched.end()) {
        WatchedWindow entry;
        // The lock is held from the replacement until the insert, so a message arriving on another
        // thread in between waits in watchedWindow and then finds the entry.
        entry.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&hostWindowProc)));
        it = watched.insert(window, entry);
    }
    it->watchers.append(watcher);
    return it->original;
}

void unwatchWindow(HWND window, const CForeignWindowWrapper* wrapper)
{
    std::lock_guard<std::mutex> lock(mapLock);
    auto it = watched.find(window);
    if (it == watched.end())
        return;
    it->watchers.removeIf([wrapper](const WindowWatcher& w) { return w.wrapper == wrapper; });
    if (!it->watchers.isEmpty())
        return;
    // A destroyed window has no procedure to restore, but its entry still has to go.
    if (IsWindow(window))
        SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->original));
    watched.erase(it);
}

WatchedWindow watchedWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(mapLock);
    return watched.value(window);
}

LRESULT hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Works on a copy, so the lock is free during the calls below; a callback that watches or
    // unwatches would otherwise deadlock on the non-recursive mutex.
    const WatchedWindow entry = watchedWindow(window);
    if (entry.watchers.isEmpty())
        return DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = entry.original ? CallWindowProcW(entry.original, window, message, wParam, lParam)
                                          : DefWindowProcW(window, message, wParam, lParam);
    for (const WindowWatcher& watcher : entry.watchers) {
        const Activation activation = activationOf(message, wParam, lParam, watcher.host);
        if (activation.notify && watcher.callback)
            watcher.callback(watcher.wrapper, activation.active);
    }
    return result;
}
