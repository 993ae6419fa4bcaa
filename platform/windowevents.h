#pragma once
// Inside the window table: the Qt events of a window's widget turned into the messages a
// Windows window would receive.
#include "platform/windowmessages.h"

class QWidget;

// Watches the widget (made on its thread) for activation, focus, visibility and, on a
// QMdiArea, sub-window activation; mouse presses in inactive windows are watched
// application-wide.
void watchWindowEvents(QWidget* widget, HWND window);
// Keeps WS_VISIBLE in step with the widget.
void noteWindowVisible(HWND window, bool visible);
// The window whose widget this is exactly; null for null and for widgets without one.
HWND tableWindowOf(const QWidget* widget);
