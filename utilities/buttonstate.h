#pragma once
// Mouse buttons and keyboard modifiers with the numeric values that Qt 3 gave them.
// The values travel between libraries (menu routing, hot-spot labels) as they did then,
// so they are kept here once instead of being mapped from Qt 6 at every use.
#include <QMetaType>
#include <Qt>

namespace NS_Utilities {

enum ButtonState : int {
    NoButton = 0x0000,
    LeftButton = 0x0001,
    RightButton = 0x0002,
    MidButton = 0x0004,
    MouseButtonMask = 0x0007,
    ShiftButton = 0x0100,
    ControlButton = 0x0200,
    AltButton = 0x0400,
    MetaButton = 0x0800,
    KeyButtonMask = 0x0f00,
};

constexpr ButtonState operator|(ButtonState a, ButtonState b) { return ButtonState(int(a) | int(b)); }
constexpr ButtonState operator&(ButtonState a, ButtonState b) { return ButtonState(int(a) & int(b)); }
constexpr ButtonState operator~(ButtonState a) { return ButtonState(~int(a)); }
inline ButtonState& operator|=(ButtonState& a, ButtonState b) { return a = a | b; }
inline ButtonState& operator&=(ButtonState& a, ButtonState b) { return a = a & b; }

constexpr ButtonState buttonStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton)
{
    int state = NoButton;
    if (modifiers & Qt::ShiftModifier)
        state |= ShiftButton;
    if (modifiers & Qt::ControlModifier)
        state |= ControlButton;
    if (modifiers & Qt::AltModifier)
        state |= AltButton;
    if (modifiers & Qt::MetaModifier)
        state |= MetaButton;
    if (buttons & Qt::LeftButton)
        state |= LeftButton;
    if (buttons & Qt::RightButton)
        state |= RightButton;
    if (buttons & Qt::MiddleButton)
        state |= MidButton;
    return ButtonState(state);
}

} // namespace NS_Utilities

Q_DECLARE_METATYPE(NS_Utilities::ButtonState)
