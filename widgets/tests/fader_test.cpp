/*
 * Exercises a fader against a recording model: geometry and mirroring first, then binding, edits,
 * mouse work and the texts and images shown. The fixture leaves the fader unbound, and a test that
 * needs the parameter calls bindWindow itself. Many tests check the list of writes, because
 * showing a value from the model must not write it back, while a user's edit must.
 */
#include "widgets/fader.h"

#include "widgets/deferredcall.h"
#include "widgets/images/imagegenerator.h"
#include "widgetfixture.h"

#include <QSignalSpy>

namespace {

constexpr int Element = 3;
constexpr int Parameter = 1;

// A thumb of two rows: red for normal, blue for disabled.
QPixmap twoRowThumb()
{
    QImage image(16, 40, QImage::Format_ARGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return QPixmap::fromImage(image);
}

class Fader : public WidgetTest {
protected:
    Fader()
    {
        model->define(Element, Parameter, {0, 255, 100, -1});
        model->store(Element, Parameter, 0, 100);
        // The address spells out Element and Parameter, so binding finds the parameter defined
        // above.
        fader->setNamedAddress(QStringLiteral("3/1"));
        fader->setThumbImage(QPixmap::fromImage(WidgetImages::makeImage(QStringLiteral("terla_SliderKnob.png"))));
        fader->setFlipValues(true);
        fader->setTableId(0);
        // With a thumb 33 pixels high, the height of 132 leaves a travel of 99.
        fader->setGeometry(10, 10, 20, 132);
        window.show();
    }
    QPoint thumbCentre() const { return fader->sliderRect().center(); }

    CFader* fader = new CFader(&window, "fader");
};

TEST_F(Fader, FlippedTravelPutsTheMaximumAtTheTop)
{
    fader->setThumbImage(twoRowThumb());
    fader->setnSubImages(2);
    fader->resize(20, 351);
    fader->setRange(0, 255);
    // The travel is the height less one row of the thumb: 351 - 40 / 2 = 331.
    EXPECT_EQ(fader->available(), 331);
    EXPECT_EQ(fader->positionFromValue(255), 0);
    EXPECT_EQ(fader->positionFromValue(0), 331);
    fader->setValue(255);
    EXPECT_EQ(fader->sliderStart(), 0);
    fader->setValue(0);
    EXPECT_EQ(fader->sliderStart(), 331);
}

// The mirror depends on where the range lies: from 0 upwards it is maximum less value, 255 - 10 =
// 245; around 0 it only changes the sign; below 0 it is minimum less value, -100 - 10 = -110.
// Values outside the range are mirrored without being clamped.
TEST_F(Fader, Mirroring)
{
    const struct {
        const char* name;
        bool flip;
        int value, min, max, result;
    } cases[] = {
        {"from 0 upwards", true, 10, 0, 255, 245},
        {"around 0", true, 10, -64, 63, -10},
        {"below 0", true, 10, -100, 0, -110},
        {"not flipped", false, 10, 0, 255, 10},
        {"the widest range below 0", true, 0, INT_MIN + 1, 0, -INT_MAX},
    };
    for (const auto& c : cases) {
        fader->setFlipValues(c.flip);
        EXPECT_EQ(fader->applyFlipedTransformation(c.value, c.min, c.max), c.result) << c.name;
        // The wheel relies on this: it mirrors the value, steps and mirrors back.
        const int twice = fader->applyFlipedTransformation(c.result, c.min, c.max);
        EXPECT_EQ(twice, c.value) << c.name << ": twice gives the value back";
    }
}

TEST_F(Fader, PositionsOverItsWholeTravel)
{
    fader->setFlipValues(false);
    fader->setRange(0, 1023);
    const int span = fader->available();
    ASSERT_EQ(span, 132 - 33);
    int previous = -1;
    for (int v = 0; v <= 1023; ++v) {
        const int p = fader->positionFromValue(v);
        ASSERT_GE(p, previous) << v;
        // One pixel covers about 1023 / 99 = 10 values, so a value read back may be off by half of
        // that plus one for rounding, 6 in all.
        ASSERT_LE(std::abs(fader->valueFromPosition(p) - v), 1023 / span / 2 + 1) << v;
        previous = p;
    }
    EXPECT_EQ(fader->positionFromValue(0), 0);
    EXPECT_EQ(fader->positionFromValue(1023), span);
    // The other way round nothing may be lost: each pixel has values of its own, so it must come
    // back exactly.
    for (int p = 0; p <= span; ++p)
        EXPECT_EQ(fader->positionFromValue(fader->valueFromPosition(p)), p);
}

TEST_F(Fader, SubImagesKeepFiveBits)
{
    // 33 is 100001 in binary, and its low five bits are 1.
    fader->setnSubImages(33);
    EXPECT_EQ(fader->nSubImages(), 1);
    fader->setnSubImages(0);
    EXPECT_EQ(fader->sliderRect().height(), 33) << "no rows draws as one";
}

TEST_F(Fader, UnboundItShowsThePlainNumberAndWritesNothing)
{
    QSignalSpy texts(fader, &CFader::textualValueChange);
    fader->setValue(17);
    EXPECT_EQ(texts.count(), 0);
    // The text has to be asked for here, as setting the value of an unbound fader sent none. It is
    // the bare number, without the model's "v".
    fader->emit_textualValueChange();
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("17"));
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(Fader, BindingTakesTheParameterAndWritesNothing)
{
    bindWindow();
    EXPECT_EQ(fader->maxValue(), 255);
    EXPECT_EQ(fader->value(), 100);
    EXPECT_TRUE(model->writes.empty());
    // The change starts in the model, so a write seen afterwards would be the fader echoing it.
    changeInModel(Element, Parameter, 0, 200, [this] { return fader->value() == 200; });
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(Fader, UserEditsWriteOncePerChange)
{
    bindWindow();
    fader->setFocus();
    QTest::keyClick(fader, Qt::Key_Up);
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 101);
    EXPECT_EQ(model->writes[0].mode, 1);
    QTest::keyClick(fader, Qt::Key_Home);
    // Home goes to the maximum because horDir is off by default.
    EXPECT_EQ(model->writes.back().value, 255);
    QTest::keyClick(fader, Qt::Key_End);
    EXPECT_EQ(model->writes.back().value, 0);
}

TEST_F(Fader, AForwardNotchRaisesAFlippedFader)
{
    bindWindow();
    wheel(fader, QPoint(5, 5), 120);
    // Up moved the value by 1, but a notch moves it by 10, since the wheel takes the larger of
    // line step and page step.
    EXPECT_EQ(fader->value(), 110);
    EXPECT_EQ(model->writes.back().value, 110);
}

TEST_F(Fader, GroovePressesDoNotPageAndWriteNothing)
{
    bindWindow();
    QSignalSpy begun(fader, &CFader::alternativeDisplayBegin);
    // Picks a point that misses the thumb: near the top if the thumb leaves room there, otherwise
    // near the bottom.
    const QPoint groove(5, fader->sliderRect().top() > 20 ? 2 : fader->height() - 2);
    press(fader, groove);
    EXPECT_EQ(begun.count(), 1);
    EXPECT_EQ(fader->value(), 100);
    EXPECT_TRUE(model->writes.empty()) << "the value did not change";
    // Paging would have created the timer, so a null pointer shows that it never began.
    EXPECT_EQ(fader->repeatTimer(), nullptr);
    release(fader, groove);
    EXPECT_TRUE(model->writes.empty());
}

// 256 values share 100 pixel positions, so the value read back from a pixel is often not the one
// shown. The loop over many values catches a click that takes the value from the pixel.
TEST_F(Fader, AClickOnTheThumbChangesAndWritesNothing)
{
    for (int value = 0; value <= 255; value += 5) {
        model->store(Element, Parameter, 0, value);
        // Binds again in each round, so that the fader takes the value just stored.
        bindWindow();
        ASSERT_EQ(fader->value(), value);
        const QPoint centre = thumbCentre();
        press(fader, centre);
        release(fader, centre);
        EXPECT_EQ(fader->value(), value) << "a click";
        press(fader, centre);
        move(fader, centre);
        release(fader, centre);
        EXPECT_EQ(fader->value(), value) << "a click with a move that stays on the pixel";
    }
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(Fader, ADragFollowsThePointerEvenFarOutside)
{
    bindWindow();
    const QPoint start = thumbCentre();
    press(fader, start);
    // Far enough out for an unbound slider to snap back, should its style ask for it; a bound one
    // must keep following, limited to the ends of its travel.
    move(fader, start + QPoint(300, -1000));
    EXPECT_EQ(fader->value(), 255) << "dragged to the top";
    move(fader, start + QPoint(300, 1000));
    EXPECT_EQ(fader->value(), 0);
    release(fader, start + QPoint(300, 1000));
    EXPECT_EQ(model->writes.back().value, 0);
}

TEST_F(Fader, ABlockedValueTextComesFiftyMillisecondsLater)
{
    bindWindow();
    QSignalSpy texts(fader, &CFader::textualValueChange);
    auto* deferred = fader->findChild<CDeferredCall*>(QStringLiteral("deferredText"));
    ASSERT_NE(deferred, nullptr);
    fader->blockSignals(true);
    fader->setValue(120);
    fader->blockSignals(false);
    // Lifting the block does not send the text at once; it waits in the deferred call.
    EXPECT_EQ(texts.count(), 0);
    EXPECT_TRUE(deferred->isActive());
    EXPECT_EQ(deferred->interval(), CFader::BlockedTextDelayMs);
    // Fires the timeout by hand, so the test does not depend on real time.
    QMetaObject::invokeMethod(deferred, "timeout");
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("v120"));
}

TEST_F(Fader, TheDisabledThumbIsTheLastRow)
{
    fader->setThumbImage(twoRowThumb());
    fader->setnSubImages(2);
    fader->setFlipValues(false);
    // Passing through 1 makes the step to 0 a real change. Unflipped, 0 puts the thumb at the top,
    // where the pixel is sampled.
    fader->setValue(1);
    fader->setValue(0);
    // Sets the alpha bits so that the pixel can be compared with qRgb, which is opaque.
    auto thumbColour = [this] { return fader->grab().toImage().pixel(8, 5) | 0xff000000u; };
    EXPECT_EQ(thumbColour(), qRgb(255, 0, 0));
    fader->useDisabledImage(true);
    EXPECT_EQ(thumbColour(), qRgb(0, 0, 255));
    fader->useDisabledImage(false);
    // Disabling the widget must choose the last row by itself, with the explicit switch off again.
    fader->setEnabled(false);
    EXPECT_EQ(thumbColour(), qRgb(0, 0, 255));
}

TEST_F(Fader, TheTipShowsTheCurrentText)
{
    bindWindow();
    fader->setNumberToolTip(true);
    ASSERT_NE(fader->tip(), nullptr);
    // The text is ready as soon as the tip is switched on, before it is shown for the first time.
    EXPECT_EQ(fader->tip()->text(), QStringLiteral("v100"));
    EXPECT_FALSE(fader->tip()->isVisible());
}

} // namespace
