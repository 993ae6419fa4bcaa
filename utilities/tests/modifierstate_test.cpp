/*
 * Pins down the numbers of the button flags, their conversion from Qt's flags, and a modifier
 * state that a worker thread can read as well. The state follows the key and mouse events sent to
 * a widget, so each test sends an event and then reads the result. Without an application it is
 * NoButton.
 */
#include "utilities/modifierstate.h"

#include "withapplication.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <thread>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

TEST(ButtonStateValues, KeepTheOldNumbers)
{
    // KeyButtonMask is the union of the four key flags: 0x100, 0x200, 0x400 and 0x800 add up to
    // 0xf00.
    const struct {
        ButtonState state;
        int value;
    } cases[] = {
        {LeftButton, 0x001},     {RightButton, 0x002}, {MidButton, 0x004},  {ShiftButton, 0x100},
        {ControlButton, 0x200}, {AltButton, 0x400},   {MetaButton, 0x800}, {KeyButtonMask, 0xf00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(c.state), c.value);
    EXPECT_EQ(buttonStateFromQt(Qt::ShiftModifier | Qt::AltModifier, Qt::RightButton),
              ShiftButton | AltButton | RightButton);
    EXPECT_EQ(buttonStateFromQt(Qt::ControlModifier | Qt::MetaModifier), ControlButton | MetaButton);
    // The keypad flag has no counterpart among the button flags and drops out.
    EXPECT_EQ(buttonStateFromQt(Qt::KeypadModifier, Qt::MiddleButton), MidButton);
}

TEST(ModifierState, NothingWithoutApplication)
{
    EXPECT_EQ(modifierState(), NoButton);
}

class Modifiers : public WithApplication {
protected:
    ButtonState readOnWorker()
    {
        ButtonState seen = NoButton;
        std::thread worker([&] { seen = modifierState(); });
        // The join orders the worker's write to seen before the read below, so a plain variable is
        // enough.
        worker.join();
        return seen;
    }

    // Built after the application in the base class and destroyed before it, as a widget needs a
    // living QApplication.
    QWidget m_widget;
};

TEST_F(Modifiers, FollowsTheKeysOnEveryThread)
{
    const struct {
        const char* name;
        bool press;
        Qt::Key key;
        Qt::KeyboardModifiers carried; // what the event says was held before
        ButtonState expected;
    } steps[] = {
        {"shift down", true, Qt::Key_Shift, Qt::NoModifier, ShiftButton},
        {"control down", true, Qt::Key_Control, Qt::ShiftModifier, ShiftButton | ControlButton},
        {"alt down", true, Qt::Key_Alt, Qt::ShiftModifier | Qt::ControlModifier,
         ShiftButton | ControlButton | AltButton},
        {"shift up", false, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
         ControlButton | AltButton},
        {"a letter", true, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, ControlButton | AltButton},
        {"meta is not reported", true, Qt::Key_Meta, Qt::ControlModifier, ControlButton},
        {"all up", false, Qt::Key_Control, Qt::ControlModifier, NoButton},
    };
    // The carried flags do not yet include the key's own change, so the state has to add a pressed
    // key and take away a released one: "shift up" carries Shift, Control and Alt and leaves
    // Control and Alt. The meta step carries Control alone, so Alt vanishes there without a
    // release of its own.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QKeyEvent event(step.press ? QEvent::KeyPress : QEvent::KeyRelease, step.key, step.carried);
        QApplication::sendEvent(&m_widget, &event);
        EXPECT_EQ(modifierState(), step.expected);
        EXPECT_EQ(readOnWorker(), step.expected);
    }
}

TEST_F(Modifiers, MouseEventsCarryTheModifiers)
{
    QTest::mousePress(&m_widget, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(modifierState(), ControlButton) << "the mouse button is not a modifier";
    // The release carries no modifiers, which clears Control although no key release was sent.
    QTest::mouseRelease(&m_widget, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(readOnWorker(), NoButton);
}

} // namespace
} // namespace NS_Utilities
