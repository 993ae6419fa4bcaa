/*
 * Drives a CDial through keys, wheel, mouse and direct refresh calls, and checks its value, its
 * signals and the writes that the test model records. The fixture prepares parameter 5/7 and a
 * knob with that address but doesn't bind them, so a test can still change the definition, the
 * stored value or the address before it calls bindWindow. After binding, a user's edit should
 * reach model->writes, while a refresh or a change in the model should not. Tests that expect
 * something later let the event loop run through settle, changeInModel or qWaitFor.
 */
#include "widgets/knob.h"

#include "widgets/images/imagegenerator.h"
#include "widgetfixture.h"

#include "memapi/paraminfo.h"

#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>

namespace {

constexpr int Element = 5;
constexpr int Parameter = 7;

// Shared start for the tests: range 0 to 127, value 64, and a shown window with a knob that is not
// bound yet.
class Knob : public WidgetTest {
protected:
    Knob()
    {
        // The numbers are minimum, maximum, default and alternative default; -1 stands for no
        // alternative, as RefreshOperations shows.
        model->define(Element, Parameter, {0, 127, 64, -1});
        model->store(Element, Parameter, 0, 64);
        // The text is element/parameter and has to match the two constants above.
        knob->setNamedAddress(QStringLiteral("5/7"));
        knob->setCombinedImage(QPixmap::fromImage(WidgetImages::makeImage(QStringLiteral("terla_knob1states.png"))));
        knob->setnSubImages(29);
        // The tip test relies on this position.
        knob->move(100, 100);
        window.show();
    }

    // The knob's centre in its own coordinates and a point at an angle around it.
    QPoint around(double degrees, double radius = 12) const
    {
        // Angles run clockwise from 12 o'clock and y grows downwards, hence the minus before the
        // cosine: 0 degrees gives (13, 1) and 90 gives (25, 13).
        const double a = KnobGeometry::degreesToRadians(degrees);
        return QPoint(13, 13) + QPoint(qRound(radius * std::sin(a)), qRound(-radius * std::cos(a)));
    }

    // The window owns the knob. This initializer runs after the base class is built, so the window
    // exists, and before the constructor body uses the knob.
    CDial* knob = new CDial(&window, "knob");
};

TEST_F(Knob, StartsWithTheSentinelRangeAndTakesTheParameterAtBinding)
{
    EXPECT_EQ(knob->minimum(), CDial::SentinelMinimum);
    EXPECT_EQ(knob->maximum(), CDial::SentinelMaximum);
    EXPECT_EQ(knob->value(), CDial::SentinelMinimum);
    // Differs from the 64 stored by the fixture, so the 100 below shows that the value is read at
    // binding.
    model->store(Element, Parameter, 0, 100);
    bindWindow();
    EXPECT_EQ(knob->minimum(), 0);
    EXPECT_EQ(knob->maximum(), 127);
    EXPECT_EQ(knob->value(), 100);
    EXPECT_TRUE(model->writes.empty()) << "a refresh writes nothing";
    EXPECT_EQ(knob->size(), QSize(26, 26)) << "polished to one cell";
}

TEST_F(Knob, EachUserEditWritesOnceAndAModelChangeWritesNone)
{
    bindWindow();
    knob->setFocus();
    // Up adds one line, 64 to 65, and Page Up adds a page of ten, 65 to 75; each key gives one
    // write.
    QTest::keyClick(knob, Qt::Key_Up);
    QTest::keyClick(knob, Qt::Key_PageUp);
    ASSERT_EQ(model->writes.size(), 2u);
    EXPECT_EQ(model->writes[0].value, 65);
    EXPECT_EQ(model->writes[1].value, 75);
    for (const auto& w : model->writes) {
        EXPECT_EQ(w.element, Element);
        EXPECT_EQ(w.parameter, Parameter);
        EXPECT_EQ(w.mode, 1);
    }
    // The count must stay at two, or a change coming from the model would be echoed back to it.
    changeInModel(Element, Parameter, 0, 20, [this] { return knob->value() == 20; });
    EXPECT_EQ(model->writes.size(), 2u);
}

TEST_F(Knob, KeysAndWheel)
{
    bindWindow();
    const struct {
        const char* name;
        int key;
        int delta; // wheel instead of a key when not 0
        int result;
    } cases[] = {
        {"up", Qt::Key_Up, 0, 65},         {"right", Qt::Key_Right, 0, 65},  {"down", Qt::Key_Down, 0, 63},
        {"left", Qt::Key_Left, 0, 63},     {"page up", Qt::Key_PageUp, 0, 74}, {"page down", Qt::Key_PageDown, 0, 54},
        {"one notch", 0, 120, 65},         {"half a notch", 0, 60, 64},      {"two notches down", 0, -240, 62},
    };
    for (const auto& c : cases) {
        // Each row starts from 64 again, so the results don't depend on the order of the rows. A
        // wheel notch is 120: -240 gives 62, and 60 is too little for a step.
        knob->setValue(64);
        if (c.delta)
            wheel(knob, QPoint(5, 5), c.delta);
        else
            QTest::keyClick(knob, Qt::Key(c.key));
        EXPECT_EQ(knob->value(), c.result) << c.name;
    }
}

TEST_F(Knob, AClickWithoutMovementChangesNothing)
{
    bindWindow();
    QSignalSpy pressed(knob, &CDial::dialPressed);
    QSignalSpy released(knob, &CDial::dialReleased);
    // Press and release are both reported although the value stays and nothing is written.
    press(knob, around(90));
    release(knob, around(90));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(knob->value(), 64);
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(Knob, OtherPressesAreIgnored)
{
    bindWindow();
    QSignalSpy pressed(knob, &CDial::dialPressed);
    press(knob, around(90), Qt::RightButton);
    press(knob, around(90), Qt::LeftButton, Qt::ShiftModifier);
    press(knob, around(90), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(pressed.count(), 0);
}

TEST_F(Knob, CircularDragTurnsWithThePointer)
{
    bindWindow();
    knob->setValue(64); // about 0 degrees
    // Drops what setValue may have written, so the writes checked at the end come from the drag.
    model->writes.clear();
    QSignalSpy pressed(knob, &CDial::dialPressed);
    QSignalSpy moved(knob, &CDial::dialMoved);
    press(knob, around(90));
    // This move stays on the press point; the next one sweeps from 90 to 135 degrees, which is 45.
    move(knob, around(90));
    move(knob, around(135));
    EXPECT_EQ(pressed.count(), 2) << "a drag reports the press twice";
    EXPECT_EQ(moved.count(), 2);
    // (45 + 135) / 270 * 127 is 84.7, so about 85. The tolerance of 1 allows for value 64 standing
    // at 1 degree, not exactly 0.
    EXPECT_NEAR(knob->value(), KnobGeometry::valueOfAngle(45, 0, 127), 1);
    // Going back past the 90 degrees of the press leaves the value where the move to 135 put it.
    move(knob, around(80));
    EXPECT_NEAR(knob->value(), KnobGeometry::valueOfAngle(45, 0, 127), 1) << "clockwise of the ray: no change";
    release(knob, around(80));
    EXPECT_FALSE(model->writes.empty());
    EXPECT_EQ(model->writes.back().value, knob->value());
}

TEST_F(Knob, VerticalModeDrag)
{
    const struct {
        const char* name;
        int max;
        int raise;
    } cases[] = {
        {"0-127", 127, 2},
        {"0-1023 is scaled", 1023, 15},
    };
    // The mode is static and so shared by all knobs. It is switched back at the end, and the loop
    // uses EXPECT, not ASSERT, so a failed row can't skip that.
    CDial::setVerticalMode(true);
    for (const auto& c : cases) {
        model->define(Element, Parameter, {0, c.max, 64, -1});
        model->store(Element, Parameter, 0, 10);
        // Binding again makes the knob take the range and value of this row.
        bindWindow();
        press(knob, QPoint(10, 10));
        move(knob, QPoint(10, 10));
        // 3 right and 1 down count as 3 - 1 = 2 steps; over 0-1023 the same path raises the value
        // by 15.
        move(knob, QPoint(13, 11));
        release(knob, QPoint(13, 11));
        EXPECT_EQ(knob->value(), 10 + c.raise) << c.name;
    }
    CDial::setVerticalMode(false);
}

TEST_F(Knob, SampleRateSteps)
{
    knob->setTableId(CDial::SampleRateTable);
    knob->setValue(0);
    knob->addLine();
    EXPECT_EQ(knob->value(), 0) << "no memory API: no step";
    // The range is wide enough that no step below is cut off at the maximum.
    model->define(Element, Parameter, {0, 1000000, 0, -1});
    model->store(Element, Parameter, 0, 7000);
    bindWindow();
    // The steps agree with a unit of 4800: 7000 rounds to 1 unit, one more makes 9600, and a page
    // of ten then gives 12 units, 57600.
    knob->addLine();
    EXPECT_EQ(knob->value(), 9600);
    knob->addPage();
    EXPECT_EQ(knob->value(), 57600);
}

TEST_F(Knob, RefreshOperations)
{
    model->define(Element, Parameter, {0, 127, 30, -1});
    model->store(Element, Parameter, 0, 100);
    bindWindow();
    const struct {
        const char* name;
        int operation;
        int shown;
    } cases[] = {
        {"default", CBoundControl::Default, 30},
        {"alternative default without one gives the plain default", CBoundControl::AltDefault, 30},
        {"paste without data keeps the value", CBoundControl::Paste, 100},
    };
    for (const auto& c : cases) {
        // Starts away from the default of 30, so a row that gives 30 proves a change and the paste
        // row proves that none took place.
        knob->setValue(100);
        knob->process(nullptr, c.operation, 0);
        EXPECT_EQ(knob->value(), c.shown) << c.name;
    }
    // The knob is not bound again, so the new alternative default has to be looked up during
    // process itself.
    model->define(Element, Parameter, {0, 127, 30, 90});
    knob->process(nullptr, CBoundControl::AltDefault, 0);
    EXPECT_EQ(knob->value(), 90);
}

TEST_F(Knob, PasteTakesACompatibleRecord)
{
    bindWindow();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Puts a record with the value 12 into bytes. The stream's scope ends before the bytes are
        // read.
        TParamInfoWriter(*knob, 12, &out, -1);
    }
    for (bool accepted : {true, false}) {
        model->pasteAccepted = accepted;
        knob->setValue(64);
        // Reading moves a stream forward, so each round needs a new one at the start of the
        // record.
        QDataStream in(bytes);
        // For a paste the data pointer is really a QDataStream, passed under another type;
        // bytes.data() would not do here.
        knob->process(reinterpret_cast<const uint8_t*>(&in), CBoundControl::Paste, 0);
        EXPECT_EQ(knob->value(), accepted ? 12 : 64);
    }
}

TEST_F(Knob, UnresolvedAddressRegistersNothing)
{
    knob->setNamedAddress(QStringLiteral("not an address"));
    bindWindow();
    EXPECT_FALSE(knob->isConnected());
    // With a registered knob this store would show up as 3. settle gives a notification time to
    // arrive before the check.
    model->store(Element, Parameter, 0, 3);
    model->settle();
    EXPECT_EQ(knob->value(), CDial::SentinelMinimum);
}

TEST_F(Knob, ValueTextsAndTheTip)
{
    bindWindow();
    QSignalSpy texts(knob, &CDial::textualValueChange);
    knob->setNumberToolTip(true);
    ASSERT_NE(knob->tip(), nullptr);
    EXPECT_EQ(knob->tip()->text(), QStringLiteral("v64"));
    EXPECT_FALSE(knob->tip()->isVisible()) << "shown only while the pointer is over the knob";
    EXPECT_EQ(knob->tip()->parentWidget(), &window);
    // The tip is a child of the window, so its position is in window coordinates: the knob's left
    // edge, and 100 + 25 for the bottom row of a knob 26 high.
    EXPECT_EQ(knob->tip()->pos(), QPoint(100, 125));
    // Switching the tip on has sent the text once.
    ASSERT_EQ(texts.count(), 1);

    // In this mode the text is a switch state: 64 reads ON and 0 reads OFF.
    knob->changeAltAddressMode(true);
    knob->process(nullptr, 0, 0);
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("ON"));
    knob->setValue(0);
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("OFF"));

    knob->setNumberToolTip(false);
    EXPECT_EQ(knob->tip(), nullptr);
}

TEST_F(Knob, ANegativeMinimumAsksForTheTextOfTheOffset)
{
    model->define(Element, Parameter, {-64, 63, 0, -1});
    model->store(Element, Parameter, 0, -10);
    bindWindow();
    // The text is asked for by distance from the minimum: -10 - (-64) = 54.
    knob->emitValueChanges(false);
    EXPECT_EQ(model->lastTextRequest.value, 54);
}

TEST_F(Knob, SignalsOfABlockedRefreshArriveAfterThePost)
{
    bindWindow();
    QSignalSpy texts(knob, &CDial::textualValueChange);
    knob->blockSignals(true);
    // Called while signals are blocked, with a last argument of 1. The text signal has to come
    // from the event loop later, when they are unblocked.
    knob->process(nullptr, 0, 1);
    knob->blockSignals(false);
    EXPECT_EQ(texts.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts.count() == 1; }, kGuiPatienceMs));
}

TEST_F(Knob, ARefreshWithExtraOneFromAnotherThreadReemitsAfterTheRepost)
{
    bindWindow();
    QSignalSpy texts(knob, &CDial::textualValueChange);
    // The join keeps the GUI thread from handling events, so the count is still 0 right after it;
    // the signal comes once qWaitFor runs the loop.
    std::thread([this] { knob->process(nullptr, 0, 1); }).join();
    EXPECT_EQ(texts.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts.count() == 1; }, kGuiPatienceMs));
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(Knob, FxValueTransformReemitsEveryRefresh)
{
    bindWindow();
    QSignalSpy texts(knob, &CDial::textualValueChange);
    // The value hasn't changed, so a plain refresh sends no text. With the transform on, two such
    // refreshes send two.
    knob->process(nullptr, 0, 0);
    EXPECT_EQ(texts.count(), 0);
    knob->setfxValueTransform(true);
    knob->process(nullptr, 0, 0);
    knob->process(nullptr, 0, 0);
    EXPECT_EQ(texts.count(), 2);
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(Knob, NumericEntryGoesThroughTheTableAndSavesForUndo)
{
    bindWindow();
    // The typed 4.5 becomes the raw value 45, with one undo save and one write.
    knob->acceptNum(4.5);
    EXPECT_EQ(knob->value(), 45);
    EXPECT_EQ(model->undoSaves, 1);
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 45);
}

TEST_F(Knob, ADestroyedKnobIsNeverAlerted)
{
    bindWindow();
    // Deleting a child also takes it off the window's list, so the window won't delete it again.
    // The store afterwards must not reach the dead knob.
    delete knob;
    knob = nullptr;
    model->store(Element, Parameter, 0, 1);
    model->settle();
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(Knob, CategoriesAreOnlyTakenWithinTheImage)
{
    // 9 is 1001 in binary, and its lower three bits are 1.
    knob->setnImageCategories(9);
    EXPECT_EQ(knob->nImageCategories(), 1) << "three bits are kept";
    knob->setCurrentImage(1);
    EXPECT_EQ(knob->currentImage(), 0) << "set at polish for one column";
    // The hint is the whole strip of 29 cells, not the single cell to which the knob is sized at
    // polish.
    EXPECT_EQ(knob->sizeHint(), QSize(26, 754));
}

} // namespace
