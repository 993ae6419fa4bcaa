/*
 * Turns Qt key events into Windows key messages and compares the message, the virtual key and the
 * fields packed into lParam. Each row of the table becomes a test with its own name, which builds
 * the event from the row's first fields and checks the result against the others. Scan code and
 * repeat count are the same for all rows.
 */
#include "platform/keymessage.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* name;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    UINT message;
    WPARAM virtualKey;
    DWORD flagBits; // bits 24 to 31 of lParam
};

// Key events take their device from a running application.
class KeyMessageCases : public ::testing::TestWithParam<KeyCase> {
protected:
    // QGuiApplication keeps a reference to the argument count, so this member must come before
    // m_app to be made first and destroyed last.
    int m_argc = 0;
    QGuiApplication m_app {m_argc, nullptr};
};

TEST_P(KeyMessageCases, GiveTheWindowsMessage)
{
    const KeyCase& c = GetParam();
    // The first number is the native scan code, which must return in bits 16 to 23 of lParam.
    QKeyEvent event(c.type, c.key, c.modifiers, 0x26, 0, 0, QString(), c.autoRepeat);
    const KeyMessage m = KeyMessageFromEvent(event);
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.wParam, c.virtualKey);
    // The count stays 1 for an automatic repeat too. Bit 30 tells it from a first press.
    EXPECT_EQ(DWORD(m.lParam) & 0xFFFF, 1u) << "repeat count";
    EXPECT_EQ((DWORD(m.lParam) >> 16) & 0xFF, 0x26u) << "scan code";
    EXPECT_EQ(DWORD(m.lParam) & 0xFF000000u, c.flagBits);
}

// The flags add up: 0x80000000 for a release, 0x40000000 for a key that was down before,
// 0x20000000 for Alt and 0x01000000 for an extended key. Releasing Alt+W therefore gives
// 0xE0000000. With Control added the message is an ordinary one, but the Alt bit stays.
const KeyCase keyCases[] = {
    {"LetterDown", QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, false, WM_KEYDOWN, 0x41, 0},
    {"DigitUp", QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, false, WM_KEYUP, 0x37, 0xC0000000u},
    {"RepeatedDown", QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true, WM_KEYDOWN, 0x20, 0x40000000u},
    {"ArrowIsExtended", QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, false, WM_KEYDOWN, 0x25, 0x01000000u},
    {"FunctionKey", QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, false, WM_KEYDOWN, 0x74, 0},
    {"F10IsASystemKey", QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier, false, WM_SYSKEYDOWN, 0x79, 0},
    {"AltLetter", QEvent::KeyPress, Qt::Key_W, Qt::AltModifier, false, WM_SYSKEYDOWN, 0x57, 0x20000000u},
    {"AltLetterUp", QEvent::KeyRelease, Qt::Key_W, Qt::AltModifier, false, WM_SYSKEYUP, 0x57, 0xE0000000u},
    {"ControlAltIsNoSystemKey", QEvent::KeyPress, Qt::Key_W, Qt::AltModifier | Qt::ControlModifier, false, WM_KEYDOWN,
     0x57, 0x20000000u},
    {"KeypadDigit", QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier, false, WM_KEYDOWN, 0x63, 0},
    {"KeypadEnter", QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, false, WM_KEYDOWN, 0x0D, 0x01000000u},
    {"Punctuation", QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, false, WM_KEYDOWN, 0xBC, 0},
    {"KeyWithoutCode", QEvent::KeyPress, Qt::Key_MediaPlay, Qt::NoModifier, false, WM_KEYDOWN, 0, 0},
};

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMessageCases, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
