#pragma once
// The window table: opaque window handles with parent, styles, window procedure and an
// optional backing QWidget, and the window functions the libraries call on them.
//
// A handle is either a Qt widget's own native window (NativeWindow, what FindQtWidget
// answers for) or a foreign window that a host made (CreateHostWindow), which a widget of
// the host may show on screen. The table never owns a widget; a window whose widget is
// destroyed leaves the table. Procedures are never called under the table's lock.
#include "terla_windows_export.h"

#include "platform/windowmessages.h"

class QWidget;

// A foreign window: a host's window, shown by backing when it is not null. Its procedure is
// DefWindowProcW when proc is null. A parent given here is recorded only: the host lays out
// its own widgets.
TERLA_WINDOWS_EXPORT HWND CreateHostWindow(QWidget* backing, HWND parent, DWORD style, DWORD exStyle, WNDPROC proc);
// Removes a foreign window and the foreign windows below it from the table; their widgets
// stay. A Qt widget's window below it becomes a window without parent.
TERLA_WINDOWS_EXPORT BOOL DestroyWindow(HWND window);

// The native window of a Qt widget, entered on first request with no parent of the table
// and the style WS_POPUP or WS_CHILD after the widget's kind. Null for null.
TERLA_WINDOWS_EXPORT HWND NativeWindow(QWidget* widget);
// The Qt widget whose native window this is; null for foreign windows and unknown handles.
TERLA_WINDOWS_EXPORT QWidget* FindQtWidget(HWND window);
// The widget a window is backed by, foreign or not.
TERLA_WINDOWS_EXPORT QWidget* WindowWidget(HWND window);
// The window of the widget itself or of its nearest ancestor that has one.
TERLA_WINDOWS_EXPORT HWND WindowOfWidget(const QWidget* widget);

TERLA_WINDOWS_EXPORT BOOL IsWindow(HWND window);
// The parent of a child window; null for a top-level window.
TERLA_WINDOWS_EXPORT HWND GetParent(HWND window);
// GA_PARENT: the parent, and for a top-level window the desktop window (whose own is null);
// GA_ROOT: the top-level window that holds the window.
TERLA_WINDOWS_EXPORT HWND GetAncestor(HWND window, UINT flags);
// The window that every top-level window sits on.
TERLA_WINDOWS_EXPORT HWND GetDesktopWindow();
// Answers the previous parent. A window with a widget moves its widget into the parent's
// widget (a child when the window has WS_CHILD), or out to a top-level window with null; the
// widget keeps its geometry and whether it was shown. Off the widget's thread the widget
// follows on its own thread, in call order.
TERLA_WINDOWS_EXPORT HWND SetParent(HWND window, HWND parent);
// GWL_STYLE, GWL_EXSTYLE and GWL_WNDPROC; 0 for unknown windows and indexes.
TERLA_WINDOWS_EXPORT LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Answers the previous value. Setting a procedure subclasses the window.
TERLA_WINDOWS_EXPORT LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// SW_HIDE hides the window's widget, any other command shows it (on the widget's thread,
// as SetParent). Answers whether the window was visible before.
TERLA_WINDOWS_EXPORT BOOL ShowWindow(HWND window, int command);

// Calls the window's procedure on the calling thread; 0 for an unknown window.
TERLA_WINDOWS_EXPORT LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window's procedure on the thread of its widget (the
// application's without one). FALSE for an unknown window or without an application; a
// window gone before delivery gets nothing.
TERLA_WINDOWS_EXPORT BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
TERLA_WINDOWS_EXPORT LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_MOUSEACTIVATE goes to the parent first and its non-zero answer is kept (else
// MA_ACTIVATE); WM_MDIGETACTIVE on a window backed by a QMdiArea answers the window of its
// active sub-window; WM_NCACTIVATE answers TRUE; everything else 0.
TERLA_WINDOWS_EXPORT LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window of the application's active window (GUI thread); null when it has none.
TERLA_WINDOWS_EXPORT HWND GetActiveWindow();

// How many windows of the table no widget backs, the desktop aside: the windows a host made
// by itself. A Qt widget is a window of the system whether the table holds it yet or not,
// so whoever counts the system's windows adds the widgets to these.
TERLA_WINDOWS_EXPORT int CountWindowsWithoutWidget();
