/*
 * Translates Qt key events into the message number, virtual key and packed bits of a Windows
 * keyboard message. The key code is found first, because the choice between a plain and a system
 * message depends on it as well as on the modifiers. The lookup tables are built on first use and
 * not changed afterwards.
 */
#include "platform/keymessage.h"

#include <QKeyEvent>

#include <algorithm>
#include <unordered_map>

namespace {

// Qt names the character typed, Windows the key pressed, so both characters of a key share one
// code: semicolon and colon are both 0xBA, Tab and Backtab both 0x09.
const std::unordered_map<int, WPARAM>& namedKeys()
{
    static const std::unordered_map<int, WPARAM> keys {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09}, {Qt::Key_Backtab, 0x09}, {Qt::Key_Clear, 0x0C},
        {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D}, {Qt::Key_Shift, 0x10}, {Qt::Key_Control, 0x11},
        {Qt::Key_Alt, 0x12}, {Qt::Key_Pause, 0x13}, {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B},
        {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
        {Qt::Key_Home, 0x24}, {Qt::Key_Left, 0x25}, {Qt::Key_Up, 0x26}, {Qt::Key_Right, 0x27},
        {Qt::Key_Down, 0x28}, {Qt::Key_Print, 0x2C}, {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, 0x2E},
        {Qt::Key_Help, 0x2F}, {Qt::Key_Meta, 0x5B}, {Qt::Key_Menu, 0x5D}, {Qt::Key_NumLock, 0x90},
        {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA}, {Qt::Key_Equal, 0xBB},
        {Qt::Key_Plus, 0xBB}, {Qt::Key_Comma, 0xBC}, {Qt::Key_Less, 0xBC}, {Qt::Key_Minus, 0xBD},
        {Qt::Key_Underscore, 0xBD}, {Qt::Key_Period, 0xBE}, {Qt::Key_Greater, 0xBE}, {Qt::Key_Slash, 0xBF},
        {Qt::Key_Question, 0xBF}, {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0},
        {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},
        {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
        {Qt::Key_QuoteDbl, 0xDE},
    };
    return keys;
}

// Looked at before the general table for keypad events, because the same character has another
// code there: plus is 0x6B here and 0xBB on the main keys.
const std::unordered_map<int, WPARAM>& keypadKeys()
{
    static const std::unordered_map<int, WPARAM> keys {
        {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E},
        {Qt::Key_Slash, 0x6F}, {Qt::Key_Enter, 0x0D},
    };
    return keys;
}

// Keys that Windows reports with the extended bit: the navigation block and keypad Enter.
bool isExtended(int key)
{
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

constexpr WPARAM VkF10 = 0x79;
constexpr WPARAM VkMenu = 0x12;

} // namespace

WPARAM VirtualKeyFromQt(int key, bool keypad)
{
    // Keypad 5 gives 0x65. A keypad key that is neither a digit nor in the keypad table, such as
    // an arrow, falls through to the general lookup.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return WPARAM(0x60 + (key - Qt::Key_0));
        auto it = keypadKeys().find(key);
        if (it != keypadKeys().end())
            return it->second;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return WPARAM(key); // the same codes as ASCII
    // Both ranges are contiguous, so F10 gives 0x70 + 9 = 0x79, the value of VkF10.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return WPARAM(0x70 + (key - Qt::Key_F1));
    // Zero means that the key has no virtual key code here.
    auto it = namedKeys().find(key);
    return it == namedKeys().end() ? 0 : it->second;
}

KeyMessage KeyMessageFromEvent(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool released = event.type() == QEvent::KeyRelease;
    KeyMessage result;
    result.wParam = VirtualKeyFromQt(event.key(), modifiers.testFlag(Qt::KeypadModifier));
    // The Alt key itself counts as Alt even when the event's modifiers do not include it.
    const bool alt = modifiers.testFlag(Qt::AltModifier) || result.wParam == VkMenu;
    // Ctrl together with Alt gives a plain message, while F10 gives a system one whatever the
    // modifiers.
    const bool system = (alt && !modifiers.testFlag(Qt::ControlModifier)) || result.wParam == VkF10;
    if (system)
        result.message = released ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    else
        result.message = released ? WM_KEYUP : WM_KEYDOWN;

    // The repeat count fills the low 16 bits. The clamp keeps it at 1 or more and stops it from
    // running into the scan code above it.
    DWORD bits = DWORD(std::clamp(event.count(), 1, 0xFFFF));
    bits |= (event.nativeScanCode() & 0xFF) << 16;
    if (isExtended(event.key()))
        bits |= 1u << 24;
    // Follows Alt alone, so with Ctrl+Alt this bit is set although the message is a plain one.
    if (alt)
        bits |= 1u << 29;
    // Bit 30 says the key was already down, which holds for a release and for a repeat. Releasing
    // Left with scan code 0x4B and count 1 gives 0xC14B0001 in all.
    if (released || event.isAutoRepeat())
        bits |= 1u << 30;
    if (released)
        bits |= 1u << 31;
    result.lParam = LPARAM(bits);
    return result;
}
