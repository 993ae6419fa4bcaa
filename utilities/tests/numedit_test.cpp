/*
 * Drives an editor that lays a line edit over its owner widget to change a number. doEdit extracts
 * the number from a text, formats it and shows it selected. Return then emits numberProposed with
 * the typed value and hides the box, while losing the focus hides it without a proposal. The tests
 * reach the line edit by its object name and steer it with key and focus events.
 */
#include "utilities/numedit.h"

#include "withapplication.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

class NumEdit : public WithApplication {
protected:
    NumEdit()
    {
        owner.resize(50, 16);
        owner.setFocusPolicy(Qt::StrongFocus);
        owner.show();
        // Keyboard focus is given only within the active window, so the owner is shown and
        // activated before an edit starts.
        QApplication::setActiveWindow(&owner);
    }
    QLineEdit* box() { return owner.findChild<QLineEdit*>(QString::fromLatin1(CNumEdit::EditBoxName)); }

    // Declared before edit, which is given its address, so that it is built first and outlives the
    // editor.
    QWidget owner;
    CNumEdit edit{&owner, "numedit"};
};

TEST_F(NumEdit, ShowsTheNumberOfTheTextSelected)
{
    // The number is read from the front of the text, so "dB 12" has none there and gives 0. The
    // euro text is shown as it came, not as 12.0.
    const struct {
        const char* name;
        const char* text;
        const char* format;
        const char* shown;
    } cases[] = {
        {"unit after the number goes", "12.5 dB", "%.1f", "12.5"},
        {"two decimals", "-3", "%.2f", "-3.00"},
        {"a leading letter leaves nothing", "dB 12", "%.1f", "0.0"},
        {"a euro text stays", "12\u20ac", "%.1f", "12\u20ac"},
    };
    for (const auto& c : cases) {
        edit.doEdit(QString::fromUtf8(c.text), c.format);
        ASSERT_NE(box(), nullptr) << c.name;
        EXPECT_EQ(box()->text(), QString::fromUtf8(c.shown)) << c.name;
        EXPECT_EQ(box()->selectedText(), box()->text()) << c.name;
        EXPECT_TRUE(box()->isVisible()) << c.name;
    }
    EXPECT_EQ(owner.findChildren<QLineEdit*>().size(), 1) << "one line edit per owner";
    EXPECT_EQ(box()->geometry(), owner.rect());
}

TEST_F(NumEdit, ReturnProposesTheTypedNumber)
{
    const struct {
        const char* name;
        const char* typed;
        double proposed;
    } cases[] = {
        {"empty proposes 0", "", 0.0},
        {"four digits and a decimal fit", "1234.5", 1234.5},
        {"negative", "-12.25", -12.25},
    };
    for (const auto& c : cases) {
        // A new spy for each round, so the count of 1 covers that round alone.
        QSignalSpy proposed(&edit, &CNumEdit::numberProposed);
        edit.doEdit(QStringLiteral("0"), "%.1f");
        box()->clear();
        // Typed key by key, so every partial text on the way to 1234.5 has to be accepted by the
        // box as well.
        QTest::keyClicks(box(), QString::fromLatin1(c.typed));
        QTest::keyClick(box(), Qt::Key_Return);
        ASSERT_EQ(proposed.count(), 1) << c.name;
        EXPECT_DOUBLE_EQ(proposed.at(0).at(0).toDouble(), c.proposed) << c.name;
        EXPECT_FALSE(box()->isVisible()) << c.name;
    }
}

TEST_F(NumEdit, LosingTheFocusCancels)
{
    QSignalSpy proposed(&edit, &CNumEdit::numberProposed);
    // A child of owner, so the focus moves inside a window that stays active.
    QWidget other(&owner);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    edit.doEdit(QStringLiteral("4"), "%.1f");
    other.setFocus();
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(proposed.count(), 0);
    EXPECT_TRUE(owner.hasFocus());
}

TEST(NumEditWithoutWidget, ProposesNothing)
{
    CNumEdit edit(nullptr, "alone");
    QSignalSpy proposed(&edit, &CNumEdit::numberProposed);
    edit.doEdit(QStringLiteral("1"), "%.1f");
    // Called with no edit in progress: both calls have to return without a signal.
    edit.acceptInput();
    edit.abortInput();
    EXPECT_EQ(proposed.count(), 0);
    EXPECT_TRUE(edit.findChildren<QObject*>().isEmpty()) << "no validator without a line edit";
}

} // namespace
} // namespace NS_Utilities
