/*
 * A vertical slider from 0 to 100 with a page of 10 is driven by mouse, keys and wheel, and its
 * value and signals are compared with the expected ones. The repeat timer of a held press is fired
 * by hand, so no test waits for real time. Tests with a case table reuse one slider and therefore
 * set its value and direction anew for each case.
 */
#include "widgets/slider.h"

#include "widgetfixture.h"

#include <QSignalSpy>
#include <QTimer>

#include <climits>

namespace {

// The slider with plain travel, as a derived class must give it.
class PlainSlider : public CSlider {
public:
    using CSlider::CSlider;
    // The value is passed through unchanged, so the tests see the slider's own arithmetic.
    int applyFlipedTransformation(int value, int, int) const override { return value; }
    int tableId() const override { return 0; }
};

class Slider : public WidgetTest {
protected:
    Slider()
    {
        slider->setGeometry(10, 10, 30, 200);
        window.show();
    }
    // A point on the groove far from the handle at the minimum (the top).
    QPoint belowHandle() const { return QPoint(15, slider->height() - 5); }
    // The timeout is a private signal of QTimer and is therefore invoked by name. This also works
    // on a stopped timer, which the check after the release makes use of.
    static void fire(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }

    // Range 0 to 100, page 10 and start value 0. The window belongs to the base class, so it
    // exists before this member is made, and as the parent it deletes the slider.
    PlainSlider* slider = new PlainSlider(0, 100, 10, 0, Qt::Vertical, &window, "slider");
};

TEST_F(Slider, AHeldGroovePressPagesAtOnceThenAfterTheFirstDelayThenEveryRepeat)
{
    QSignalSpy ended(slider, &CSlider::alternativeDisplayEnd);
    press(slider, belowHandle());
    EXPECT_EQ(slider->value(), 10) << "at once";
    QTimer* timer = slider->repeatTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), CSlider::FirstRepeatMs);
    fire(timer);
    EXPECT_EQ(slider->value(), 10) << "the first delay only switches to repeating";
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), CSlider::RepeatMs);
    // Two repeats page from 10 to 20 and then to 30.
    fire(timer);
    fire(timer);
    EXPECT_EQ(slider->value(), 30);
    release(slider, belowHandle());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(ended.count(), 1);
    // The timer object still exists after the release; its timeout must no longer move the value.
    fire(timer);
    EXPECT_EQ(slider->value(), 30) << "released: no more paging";
}

TEST_F(Slider, ARightPressChangesAndEmitsNothing)
{
    QSignalSpy begun(slider, &CSlider::alternativeDisplayBegin);
    QSignalSpy changed(slider, &CSlider::valueChanged);
    // The same point pages by 10 under the left button, so the place of the press is not what
    // prevents a change here.
    press(slider, belowHandle(), Qt::RightButton);
    EXPECT_EQ(begun.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(Slider, DraggingTheHandleMovesTheValue)
{
    QSignalSpy pressedSpy(slider, &CSlider::sliderPressed);
    QSignalSpy releasedSpy(slider, &CSlider::sliderReleased);
    // The centre is read before the press, because the handle moves with the drag.
    const QPoint handle = slider->sliderRect().center();
    press(slider, handle);
    move(slider, handle + QPoint(0, 60));
    const int dragged = slider->value();
    // How far 60 pixels lead depends on the length of the handle, so any rise counts; the release
    // must then keep exactly that value.
    EXPECT_GT(dragged, 0);
    release(slider, handle + QPoint(0, 60));
    EXPECT_EQ(pressedSpy.count(), 1);
    EXPECT_EQ(releasedSpy.count(), 1);
    EXPECT_EQ(slider->value(), dragged);
}

TEST_F(Slider, AClickOnTheHandleChangesNothing)
{
    // About 1000 values share at most 200 pixels, so several have the same handle position. A
    // value worked out from the position would often differ from the one set, which is why a click
    // without movement must leave it alone.
    slider->setRange(0, 1000);
    QSignalSpy moved(slider, &CSlider::sliderMoved);
    // The step of 37 visits 28 values from 0 to 999, so they fall on differing fractions of a
    // pixel.
    for (int value = 0; value <= 1000; value += 37) {
        slider->setValue(value);
        const QPoint handle = slider->sliderRect().center();
        press(slider, handle);
        move(slider, handle);
        release(slider, handle);
        EXPECT_EQ(slider->value(), value);
    }
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(Slider, Keys)
{
    const struct {
        const char* name;
        int key;
        bool horDir;
        int result;
    } cases[] = {
        {"up", Qt::Key_Up, false, 51},          {"down", Qt::Key_Down, false, 49},
        {"page up", Qt::Key_PageUp, false, 60}, {"page down", Qt::Key_PageDown, false, 40},
        {"home is the maximum", Qt::Key_Home, false, 100}, {"end is the minimum", Qt::Key_End, false, 0},
        {"home with horDir", Qt::Key_Home, true, 0},       {"end with horDir", Qt::Key_End, true, 100},
    };
    for (const auto& c : cases) {
        slider->setValue(50);
        // The direction stays on the slider, so each case sets it, including those that want it
        // off.
        slider->setHorDir(c.horDir);
        QTest::keyClick(slider, Qt::Key(c.key));
        EXPECT_EQ(slider->value(), c.result) << c.name;
    }
}

// Steps of 1 and 10 make one notch of 120 worth 10, so 50 becomes 40, or 60 with the direction
// reversed. With both steps at 1, a delta of 60 is half a step and the value stays.
TEST_F(Slider, WheelStepsByTheLargerStep)
{
    const struct {
        const char* name;
        int line, page, delta;
        bool horDir;
        int result;
    } cases[] = {
        {"a forward notch lowers", 1, 10, 120, false, 40},
        {"with horDir it raises", 1, 10, 120, true, 60},
        {"a backward notch raises", 1, 10, -120, false, 60},
        {"half a notch of step 1 does nothing", 1, 1, 60, false, 50},
    };
    for (const auto& c : cases) {
        slider->setSteps(c.line, c.page);
        slider->setHorDir(c.horDir);
        slider->setValue(50);
        wheel(slider, QPoint(5, 5), c.delta);
        EXPECT_EQ(slider->value(), c.result) << c.name;
    }
}

TEST_F(Slider, AWheelStepBeyondTheIntsGoesToTheEnd)
{
    // Adding this step to 50 would overflow an int, so the result has to be limited to the range
    // without such a sum.
    slider->setSteps(1, INT_MAX);
    slider->setHorDir(true);
    slider->setValue(50);
    wheel(slider, QPoint(5, 5), 120);
    EXPECT_EQ(slider->value(), 100) << "a forward notch raises with horDir";
    wheel(slider, QPoint(5, 5), 120);
    EXPECT_EQ(slider->value(), 100);
    wheel(slider, QPoint(5, 5), -120);
    EXPECT_EQ(slider->value(), 0);
    // Back at a step of 1, a notch from 50 must give exactly 51; any rest kept from the huge steps
    // would show here.
    slider->setSteps(1, 1);
    slider->setValue(50);
    wheel(slider, QPoint(5, 5), 120);
    EXPECT_EQ(slider->value(), 51) << "no fraction of the large steps is left over";
}

} // namespace
