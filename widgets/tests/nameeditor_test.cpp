/*
 * Checks a line edit for names: how it trims text set by code, which typed characters it lets in,
 * and how an edit ends. Gaining the focus starts an edit; Escape aborts it, while Return or losing
 * the focus accepts it, and one edit must end with one signal. The fixture adds a second widget
 * that takes the focus away. A last test checks that the tab widget hands out its tab bar.
 */
#include "widgets/nameeditor.h"

#include "widgetfixture.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTabBar>

namespace {

class NameEditor : public WidgetTest {
protected:
    NameEditor()
    {
        // The window and the second widget both receive the focus in the tests: the window after
        // Escape, the other one when the user is meant to click elsewhere.
        window.setFocusPolicy(Qt::StrongFocus);
        other->setFocusPolicy(Qt::StrongFocus);
        other->move(0, 40);
        window.show();
    }
    CNameEditor* editor = new CNameEditor(&window, "name");
    QWidget* other = new QWidget(&window);
};

TEST_F(NameEditor, TrimsTextsPutIntoIt)
{
    const struct {
        const char* name;
        CNameEditor::TrancateMode mode;
        const char* text;
        const char* shown;
    } cases[] = {
        {"leading", CNameEditor::TrimLeading, "  Name", "Name"},
        {"leading keeps an all-space text", CNameEditor::TrimLeading, "   ", "   "},
        {"trailing", CNameEditor::TrimTrailing, "Name  ", "Name"},
        {"trailing keeps an all-space text", CNameEditor::TrimTrailing, "   ", "   "},
        {"both ends", CNameEditor::TrimBoth, " Name ", "Name"},
        {"both ends empty an all-space text", CNameEditor::TrimBoth, "   ", ""},
        {"none", CNameEditor::NoTrimming, " Name ", " Name "},
    };
    for (const auto& c : cases) {
        // The mode comes before the text because setText() trims by the mode in force. Three
        // blanks stay three when one end is trimmed, but become empty with both.
        editor->setTrancateMode(c.mode);
        editor->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.shown)) << c.name;
    }
}

TEST_F(NameEditor, AcceptsOnlyNameCharacters)
{
    const struct {
        const char* name;
        QString typed;
        bool accepted;
    } cases[] = {
        {"letters, digits and a blank", QStringLiteral("Piano 2"), true},
        {"punctuation", QStringLiteral("/!$%&*+,-.:;<=>?@^_'`()[]"), true},
        {"double quote", QStringLiteral("\""), true},
        {"backslash", QStringLiteral("\\"), true},
        {"number sign", QStringLiteral("#"), true},
        {"tilde", QStringLiteral("~"), false},
        {"brace", QStringLiteral("{"), false},
        {"bar", QStringLiteral("|"), false},
        {"beyond ASCII", QStringLiteral("\u00e9"), false},
    };
    for (const auto& c : cases) {
        editor->clear();
        for (const QChar character : c.typed) {
            // The character travels as the event's text with an unknown key code, so the outcome
            // depends on neither key codes nor a keyboard layout.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(editor, &key);
        }
        // A refused character leaves the field empty, so "~" typed gives "" and the comparison is
        // false, as the case expects.
        EXPECT_EQ(editor->text() == c.typed, c.accepted) << c.name;
    }
}

TEST_F(NameEditor, EditsEndOnce)
{
    QSignalSpy aborted(editor, &CNameEditor::abortEdit);
    QSignalSpy accepted(editor, &CNameEditor::acceptEdit);
    focus(editor);
    ASSERT_TRUE(editor->isEditing());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(aborted.count(), 1);
    EXPECT_TRUE(window.hasFocus()) << "the parent takes the focus";
    // keyClick() delivers to the editor although the focus has left it, so the editor itself must
    // know that the edit is over.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(aborted.count(), 1) << "no longer editing";

    // A new focus starts a new edit. The spies are not cleared, so accepted goes from 0 to 1 here
    // and to 2 with Return.
    focus(editor);
    other->setFocus();
    EXPECT_EQ(accepted.count(), 1) << "clicking elsewhere accepts";

    focus(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 2);
    other->setFocus();
    EXPECT_EQ(accepted.count(), 2) << "the focus-out after Return accepts nothing more";
    EXPECT_EQ(aborted.count(), 1);
}

TEST_F(NameEditor, TabWidgetGivesItsTabBar)
{
    // Declared on the stack with a parent: it is destroyed at the end of the test, before the
    // window, and takes itself off the window's children.
    CTabWidget tabs(&window, "tabs");
    tabs.addTab(new QWidget, QStringLiteral("a"));
    ASSERT_NE(tabs.getTabBar(), nullptr);
    EXPECT_EQ(tabs.getTabBar()->count(), 1);
}

} // namespace
