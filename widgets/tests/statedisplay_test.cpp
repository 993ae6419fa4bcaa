/*
 * A state display shows one row of a combined image, chosen from its value. The tests check that
 * choice by numbers alone, then the way of a value from the model to the display and of a write
 * back, and last the row switching of CPixmapSwitcher. The model's changes arrive through the
 * event loop, so the checks on them wait for a condition.
 */
#include "widgets/statedisplay.h"

#include "widgetfixture.h"

#include <QSignalSpy>

namespace {

class StateDisplay : public WidgetTest {
protected:
    StateDisplay()
    {
        display->setNamedAddress(QStringLiteral("4/9"));
        window.show();
    }
    StateDisplayWidget* display = new StateDisplayWidget(&window, "state");
};

// With four rows the value 9 is held at row 3 and -5 at row 0; without rows the answer is -1. In
// boolean logic the compared value gives row 1 and other values row 0.
TEST_F(StateDisplay, RowOfAValue)
{
    const struct {
        const char* name;
        bool booleanLogic;
        int cmpValue, rows, value, row;
    } cases[] = {
        {"equal to the compared value", true, 3, 2, 3, 1},
        {"any other value", true, 3, 2, 4, 0},
        {"the value past the last row", false, 0, 4, 9, 3},
        {"a negative value", false, 0, 4, -5, 0},
        {"no rows", false, 0, 0, 1, -1},
    };
    for (const auto& c : cases) {
        display->setBooleanLogic(c.booleanLogic);
        display->setCmpValue(c.cmpValue);
        display->setnSubImages(c.rows);
        EXPECT_EQ(display->pixmapId(c.value), c.row) << c.name;
    }
}

TEST_F(StateDisplay, FollowsTheParameterAndReportsClicksWithTheInstance)
{
    // The value is stored for instance 3, the one bound on the next line; the click below must
    // report the same number.
    model->store(4, 9, 3, 2);
    bindWindow(3);
    EXPECT_EQ(display->value(), 2);
    changeInModel(4, 9, 3, 1, [this] { return display->value() == 1; });
    EXPECT_TRUE(model->writes.empty());
    QSignalSpy clicked(display, &StateDisplayWidget::clicked);
    press(display, QPoint(1, 1));
    release(display, QPoint(1, 1));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
    // The display holds 1 from the model, and processing a default must not replace it.
    display->process(nullptr, CBoundControl::Default, 0);
    EXPECT_EQ(display->value(), 1) << "defaults are not shown";
    // The value is written to the model once, and the display may follow later, so the last check
    // waits.
    display->setValueFromData(0);
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([this] { return display->value() == 0; }, kGuiPatienceMs));
}

TEST_F(StateDisplay, SwitcherTabsAndRows)
{
    auto* switcher = new CPixmapSwitcher(&window, "switcher");
    QPixmap image(80, 40);
    image.fill(Qt::black);
    switcher->setCombinedImage(image);
    switcher->setnSubImages(4);
    // An image 40 pixels high with four rows gives a switcher 10 pixels high.
    EXPECT_EQ(switcher->size(), QSize(80, 10));
    QSignalSpy changed(switcher, &CPixmapSwitcher::indexChanged);
    switcher->setTabbed(true);
    switcher->setTabArea(QRect(0, 0, 80, 10));
    // Four tabs share 80 pixels, 20 each, so x 45 lies in tab 2.
    press(switcher, QPoint(45, 5));
    EXPECT_EQ(switcher->getCurrentImageID(), 2);
    EXPECT_EQ(changed.count(), 1);
    // Row 2 is current already, and 4 and -1 lie outside the rows 0 to 3.
    switcher->setCurrentImage(2);
    switcher->setCurrentImage(4);
    switcher->setCurrentImage(-1);
    EXPECT_EQ(changed.count(), 1) << "the same row and rows outside emit nothing";
    switcher->toggleImage();
    switcher->toggleImage();
    // Two toggles from row 2 must end at row 0, not at 4, which would be past the last row.
    EXPECT_EQ(switcher->getCurrentImageID(), 0);
}

} // namespace
