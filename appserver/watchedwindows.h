#pragma once
// The library-wide map of host windows whose procedure the foreign window wrappers replaced.
//
// A window is subclassed once, however many wrappers watch it: its entry keeps the original
// procedure and every wrapper, and the original procedure is back before the entry goes.
#include "rack_xdk21_qtkvbserver_export.h"

#include "platform/windowmessages.h"

#include <QList>

class CForeignWindowWrapper;
class QObject;

using ActivationCallback = void (*)(QObject* wrapper, int active);

struct WindowWatcher {
    CForeignWindowWrapper* wrapper = nullptr;
    HWND host = nullptr; // the wrapper's host window, which MDI activation names
    ActivationCallback callback = nullptr;
};

struct WatchedWindow {
    WNDPROC original = nullptr;
    QList<WindowWatcher> watchers;
};

// Subclasses the window on its first watcher; answers its original procedure.
RACK_XDK21_QTKVBSERVER_EXPORT WNDPROC watchWindow(HWND window, const WindowWatcher& watcher);
// The last watcher to leave gives the window its original procedure back, when the window
// still exists, and the entry goes.
RACK_XDK21_QTKVBSERVER_EXPORT void unwatchWindow(HWND window, const CForeignWindowWrapper* wrapper);
// A copy of the window's entry; no watchers when it has none.
RACK_XDK21_QTKVBSERVER_EXPORT WatchedWindow watchedWindow(HWND window);

// The procedure that the watched windows get.
RACK_XDK21_QTKVBSERVER_EXPORT LRESULT hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
