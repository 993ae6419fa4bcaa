/*
 * Three radio buttons share one parameter and stand for its values 0, 1 and 2. The tests refresh,
 * click or focus them and then look at the check state, the focus policy and the writes recorded
 * by the model. Where a start value matters, it is stored before bindWindow(), so that the refresh
 * of the binding brings it to the buttons. The last test needs no binding, as it looks at the
 * painted pixels.
 */
#include "widgets/radiobutton.h"

#include "widgets/deferredcall.h"
#include "widgetfixture.h"

#include <QButtonGroup>

namespace {

constexpr int Element = 7;
constexpr int Parameter = 6;

class RadioButton : public WidgetTest {
protected:
    RadioButton()
    {
        // The range 0 to 2 gives each button one value; the default is 0 and there is no
        // alternative default.
        model->define(Element, Parameter, {0, 2, 0, -1});
        for (int i = 0; i < 3; ++i) {
            auto* b = new CRadioButton(&window, "radio");
            b->setNamedAddress(QStringLiteral("7/6"));
            b->setOnValue(i);
            b->setGeometry(10, 10 + 30 * i, 20, 20);
            buttons.push_back(b);
        }
        window.show();
    }
    void click(CRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    std::vector<CRadioButton*> buttons;
};

TEST_F(RadioButton, ARefreshTurnsOnTheButtonOfTheValueOnly)
{
    QButtonGroup group;
    for (auto* b : buttons)
        group.addButton(b);
    model->store(Element, Parameter, 0, 1);
    bindWindow();
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[2]->isChecked());
    EXPECT_EQ(buttons[1]->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(buttons[0]->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(buttons[2]->focusPolicy(), Qt::NoFocus);
    // The refresh has set the check marks without coming back as a write, so the click below must
    // be the first entry.
    EXPECT_TRUE(model->writes.empty());
    click(buttons[2]);
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 2);
    EXPECT_EQ(model->writes[0].mode, 1);
}

TEST_F(RadioButton, OutsideAGroupTheOnButtonStaysOnAndWritesAgain)
{
    model->store(Element, Parameter, 0, 1);
    bindWindow();
    ASSERT_TRUE(buttons[1]->isChecked());
    // The button is already on, so the click changes no check state, yet its value 1 is expected
    // as a write.
    click(buttons[1]);
    EXPECT_TRUE(buttons[1]->isChecked());
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 1);
}

TEST_F(RadioButton, APressWithinTheClickDelayIsIgnored)
{
    bindWindow();
    QPixmap tracking(20, 20);
    tracking.fill(Qt::red);
    buttons[2]->setTrackingState(tracking);
    click(buttons[2]);
    EXPECT_TRUE(buttons[2]->isTracking());
    auto* delay = buttons[2]->findChild<CDeferredCall*>("clickDelay");
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->interval(), CRadioButton::DefaultClickDelayMs);
    // The first click may have written already, so the second is measured against this count and
    // not against zero.
    const size_t writes = model->writes.size();
    click(buttons[2]);
    EXPECT_EQ(model->writes.size(), writes);
    // Invoking the timeout by name ends the delay without waiting for the interval.
    QMetaObject::invokeMethod(delay, "timeout");
    EXPECT_FALSE(buttons[2]->isTracking());
}

TEST_F(RadioButton, FocusByOtherMeansThanTheMouseTurnsItOn)
{
    bindWindow();
    // A refresh leaves a button that is off with NoFocus, so the policy is set after the binding.
    buttons[2]->setFocusPolicy(Qt::StrongFocus);
    focus(buttons[2]);
    EXPECT_TRUE(buttons[2]->isChecked());
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 2);
}

TEST_F(RadioButton, TheCombinedImageNeedsThreeRows)
{
    QImage rows(20, 60, QImage::Format_ARGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 20; ++x)
            rows.setPixel(x, y, y < 20 ? qRgb(0, 200, 0) : (y < 40 ? qRgb(200, 0, 0) : qRgb(0, 0, 200)));
    QPixmap off(20, 20);
    off.fill(qRgb(90, 90, 90));
    CRadioButton* b = buttons[0];
    b->setOffState(off);
    b->setCombinedImage(QPixmap::fromImage(rows));
    b->setnSubImages(3);
    // The alpha bits are forced on because qRgb() gives opaque colours.
    EXPECT_EQ(b->grab().toImage().pixel(10, 10) | 0xff000000u, qRgb(200, 0, 0)) << "off row";
    b->setnSubImages(2);
    EXPECT_EQ(b->grab().toImage().pixel(10, 10) | 0xff000000u, qRgb(90, 90, 90)) << "the separate off image";
}

} // namespace
