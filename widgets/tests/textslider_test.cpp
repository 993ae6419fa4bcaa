/*
 * A text slider shows its value as text and changes it by dragging, clicking, typing, keys and
 * wheel. The tests bind it to one parameter through bindTo(), act on it and compare its value, its
 * text and the writes recorded by the model. bindTo() empties that record at its end, so the
 * counts cover just what the test does afterwards. Two tests look at the time before a binding,
 * when the text must stay and when a binding has to bring it.
 */
#include "widgets/textslider.h"

#include "utilities/numedit.h"
#include "widgetfixture.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <limits>

namespace {

constexpr int Element = 9;
constexpr int Parameter = 5;

class TextSlider : public WidgetTest {
protected:
    TextSlider()
    {
        // The address spells out Element and Parameter from above and must be changed along with
        // them.
        slider->setNamedAddress(QStringLiteral("9/5"));
        slider->setGeometry(10, 10, 56, 20);
        window.show();
    }
    // The range and the value have to be in the model before the binding, whose refresh reads
    // them. The default is set to the minimum.
    void bindTo(int min, int max, int value)
    {
        model->define(Element, Parameter, {min, max, min, -1});
        model->store(Element, Parameter, 0, value);
        bindWindow();
        model->writes.clear();
    }

    CTextSlider* slider = new CTextSlider(&window, "text");
};

TEST_F(TextSlider, DragsScaleWithTheRange)
{
    // At 0 to 127 a pixel is worth 5, so 20 pixels give 100, and Shift cuts that to a tenth. At 0
    // to 1000 a pixel is worth 50, so 4 give 200. At 0 to 126 two pixels make one step.
    const struct {
        const char* name;
        int max, start, up;
        Qt::KeyboardModifiers modifiers;
        int result;
    } cases[] = {
        {"0-127, 20 pixels up", 127, 0, 20, Qt::NoModifier, 100},
        {"0-127 with Shift at the press", 127, 0, 20, Qt::ShiftModifier, 10},
        {"0-1000, 4 pixels up", 1000, 0, 4, Qt::NoModifier, 200},
        {"0-126 is not scaled", 126, 0, 4, Qt::NoModifier, 2},
        {"down lowers", 126, 50, -4, Qt::NoModifier, 48},
        {"kept within the range", 127, 100, 20, Qt::NoModifier, 127},
        {"kept at the minimum", 127, 5, -20, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        bindTo(0, c.max, c.start);
        const QPoint at(20, 10);
        press(slider, at, Qt::LeftButton, c.modifiers);
        // The y axis points down, so moving up is a subtraction. With 20 pixels the pointer ends
        // at y -10, outside the slider, and the drag must still count.
        move(slider, at - QPoint(0, c.up));
        release(slider, at - QPoint(0, c.up));
        EXPECT_EQ(slider->value(), c.result) << c.name;
        if (c.result != c.start) {
            ASSERT_FALSE(model->writes.empty()) << c.name;
            EXPECT_EQ(model->writes.back().value, c.result) << c.name;
            // One move is one change, and the release must not write the same value again.
            EXPECT_EQ(model->writes.size(), 1u) << c.name << ": one write per value change";
        }
    }
}

TEST_F(TextSlider, ClickSteppingStepsByALine)
{
    slider->setClickStepping(true);
    EXPECT_TRUE(slider->hasMouseTracking());
    bindTo(0, 127, 50);
    // The slider is 20 pixels high, so y 4 lies in the upper half and y 16 in the lower.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 4));
    EXPECT_EQ(slider->value(), 51) << "upper half";
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 16));
    EXPECT_EQ(slider->value(), 50) << "lower half";
}

TEST_F(TextSlider, Texts)
{
    bindTo(0, 1000, 125);
    // The value is divided by 10 for display unless setRangeDiv() says otherwise.
    EXPECT_EQ(slider->valueText(), QStringLiteral("12.5"));
    slider->setValueLabel(QStringLiteral(" ms"));
    slider->forceUpdate();
    EXPECT_EQ(slider->valueText(), QStringLiteral("12.5 ms"));
    slider->setMatchValue(125);
    slider->setMatchLabel(QStringLiteral("Off"));
    slider->forceUpdate();
    EXPECT_EQ(slider->valueText(), QStringLiteral("Off"));
    // This string is empty but not null, so it still counts as a match label and replaces the
    // number.
    slider->setMatchLabel(QStringLiteral(""));
    slider->forceUpdate();
    EXPECT_EQ(slider->valueText(), QString()) << "an empty match label gives an empty text";
    // A null string turns the match label off. The value still equals the match value 125, and yet
    // the text of the model comes through.
    slider->setMatchLabel(QString());
    slider->setUseTableId(true);
    slider->forceUpdate();
    EXPECT_EQ(slider->valueText(), QStringLiteral("v125"));
}

// The window was shown, and the slider polished, before the binding; a binding that
// keeps the slider's value still brings the value's text.
TEST_F(TextSlider, ABindingThatKeepsTheValueShowsItsText)
{
    // The slider already holds the value that is bound below, so no change of value can bring the
    // text.
    ASSERT_EQ(slider->value(), 0);
    slider->setUseTableId(true);
    bindTo(0, 127, 0);
    EXPECT_EQ(slider->valueText(), QStringLiteral("v0"));
}

TEST_F(TextSlider, UnboundTheTextStays)
{
    slider->setValueText(QStringLiteral("--"));
    // Without a binding the value moves to 40, but neither the text nor the model follows.
    slider->setValue(40);
    EXPECT_EQ(slider->valueText(), QStringLiteral("--"));
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(TextSlider, TypedNumbersAreDividedBack)
{
    slider->setEditable(true);
    bindTo(0, 1000, 10);
    QTest::mouseDClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    // The double click has created the edit box as a child of the slider, where it is found by its
    // name.
    auto* edit = slider->findChild<QLineEdit*>(QString::fromLatin1(NS_Utilities::CNumEdit::EditBoxName));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("12.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The typed 12.5 is multiplied by the 10 that divides the display, which gives 125.
    EXPECT_EQ(slider->value(), 125);
    EXPECT_EQ(model->writes.back().value, 125);
    EXPECT_EQ(model->undoSaves, 0);
}

TEST_F(TextSlider, TypedNumbersBeyondTheIntsGiveTheNearestEnd)
{
    // The factor takes 99999.9 to about 10 thousand million, far beyond an int, so limiting to the
    // range has to come before the conversion. The typed 0.000505 becomes about 50.5 and ends as
    // 50.
    slider->setRangeDiv(100000);
    bindTo(0, 127, 10);
    const struct {
        const char* name;
        double typed;
        int result;
    } cases[] = {
        {"the largest number the editor takes", 99999.9, 127},
        {"the smallest", -99999.9, 0},
        {"an infinity", std::numeric_limits<double>::infinity(), 127},
        {"one within the range", 0.000505, 50},
        {"not a number leaves the value", std::numeric_limits<double>::quiet_NaN(), 50},
    };
    // The cases build on each other: the last one expects the 50 left by the one before it.
    for (const auto& c : cases) {
        slider->acceptNum(c.typed);
        EXPECT_EQ(slider->value(), c.result) << c.name;
    }
    // From 10 the value goes to 127, 0, 127 and 50, which makes four changes.
    ASSERT_EQ(model->writes.size(), 4u) << "one write per change; not a number writes nothing";
    EXPECT_EQ(model->writes[0].value, 127);
}

TEST_F(TextSlider, KeysAndWheel)
{
    bindTo(0, 127, 50);
    const struct {
        const char* name;
        int key;
        int delta;
        int result;
    } cases[] = {
        {"home", Qt::Key_Home, 0, 0},      {"end", Qt::Key_End, 0, 127},      {"up", Qt::Key_Up, 0, 51},
        {"down", Qt::Key_Down, 0, 49},     {"page up", Qt::Key_PageUp, 0, 60}, {"page down", Qt::Key_PageDown, 0, 40},
        {"a notch", 0, 120, 51},           {"a notch down", 0, -120, 49},
    };
    for (const auto& c : cases) {
        slider->setValue(50);
        // A delta other than 0 marks a wheel case; the key is unused there.
        if (c.delta)
            wheel(slider, QPoint(5, 5), c.delta);
        else
            QTest::keyClick(slider, Qt::Key(c.key));
        EXPECT_EQ(slider->value(), c.result) << c.name;
    }
}

TEST_F(TextSlider, ARefreshWritesNothing)
{
    bindTo(0, 127, 50);
    // The wait ends when the slider shows 70. Only then does an empty record prove that the
    // refresh was not written back.
    changeInModel(Element, Parameter, 0, 70, [this] { return slider->value() == 70; });
    EXPECT_TRUE(model->writes.empty());
}

} // namespace
