#pragma once
// The Windows key message behind a Qt key event.
#include "terla_windows_export.h"

#include "platform/windowmessages.h"

class QKeyEvent;

struct KeyMessage {
    UINT message = 0;
    WPARAM wParam = 0; // virtual-key code, 0 for a key Windows has no code for
    LPARAM lParam = 0; // repeat count, scan code, extended, context, previous state, transition
};

// WM_KEYDOWN or WM_KEYUP; WM_SYSKEYDOWN or WM_SYSKEYUP while Alt is held without Control,
// and for F10 and Alt itself.
TERLA_WINDOWS_EXPORT KeyMessage KeyMessageFromEvent(const QKeyEvent& event);
// The virtual-key code of a Qt key (keypad keys with Qt::KeypadModifier); 0 when none.
TERLA_WINDOWS_EXPORT WPARAM VirtualKeyFromQt(int key, bool keypad);
