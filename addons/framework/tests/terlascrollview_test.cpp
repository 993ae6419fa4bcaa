// The view frame: the checked way back to its view and a Tab walk that stays in the view.
#include "addons/framework/terlascrollview.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the scroll frame around a small view with three line edits, one of which must hold the
// focus after each Tab. The Frame window puts a fourth edit next to the scroll frame, so a Tab
// walk that leaves the view has somewhere to go and is noticed.
struct View : QFrame {
    View()
    {
        // setView fixes the scroll frame to this maximum, so the size checks expect 120 x 90.
        setMaximumSize(120, 90);
        for (int i = 0; i < 3; ++i) {
            edits[i] = new QLineEdit(this);
            edits[i]->setGeometry(0, 30 * i, 100, 20);
        }
    }
    QLineEdit* edits[3];
};

struct OtherView : QFrame {};

struct Frame : QWidget {
    Frame()
    {
        outside = new QLineEdit(this);
        outside->move(0, 200);
        scroll = new TTerlaScrollView<Frame>(this, nullptr, TerlaScrollViewBase::ViewWindowFlags, this, "x");
        view = new View;
        scroll->setView(view);
    }
    QLineEdit* outside;
    TTerlaScrollView<Frame>* scroll;
    View* view;
};

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are kept
// at file scope.
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

} // namespace

TEST(TerlaScrollView, FixesItsSizeToTheViewsMaximumAndTakesNoFocus)
{
    // Declared before the widgets, so it is destroyed after them, as Qt requires.
    QApplication app(argc, argv);
    Frame frame;
    EXPECT_EQ(frame.scroll->size(), QSize(120, 90));
    EXPECT_EQ(frame.scroll->maximumSize(), QSize(120, 90));
    EXPECT_EQ(frame.scroll->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(frame.scroll->frameStyle(), QFrame::NoFrame);
    // Still -1 because no focus event has reached the scroll frame.
    EXPECT_EQ(frame.scroll->firstSeenY(), -1);
}

TEST(TerlaScrollView, ViewIsFoundOnlyInItsOwnFrameAndClass)
{
    QApplication app(argc, argv);
    Frame frame;
    EXPECT_EQ(viewOfScrollView<View>(frame.scroll), frame.view);
    EXPECT_EQ(viewOfScrollView<OtherView>(frame.scroll), nullptr);
    EXPECT_EQ(viewOfScrollView<View>(frame.outside), nullptr);
    EXPECT_EQ(viewOfScrollView<View>(nullptr), nullptr);
    // A scroll area without a child: widget() is null, and the cast passes the null on.
    QScrollArea empty;
    EXPECT_EQ(viewOfScrollView<View>(&empty), nullptr);
}

TEST(TerlaScrollView, TabStaysAmongTheViewsControlsAndWrapsBothWays)
{
    QApplication app(argc, argv);
    Frame frame;
    frame.show();
    QApplication::setActiveWindow(&frame);
    frame.view->edits[0]->setFocus();
    // Every step below starts from this focus, so without it the rest would mean nothing.
    ASSERT_TRUE(frame.view->edits[0]->hasFocus());
    // Each step continues from where the one before it left the focus. Shift with Tab walks
    // backwards.
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int expected;
    } steps[] = {
        {"tab to 1", Qt::NoModifier, 1},
        {"tab to 2", Qt::NoModifier, 2},
        {"tab wraps to 0", Qt::NoModifier, 0},
        {"back-tab wraps to 2", Qt::ShiftModifier, 2},
        {"back-tab to 1", Qt::ShiftModifier, 1},
    };
    for (const auto& step : steps) {
        // The key goes to whichever widget has the focus now, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.modifiers);
        EXPECT_TRUE(frame.view->edits[step.expected]->hasFocus()) << step.name;
        EXPECT_FALSE(frame.outside->hasFocus()) << step.name;
    }
}
