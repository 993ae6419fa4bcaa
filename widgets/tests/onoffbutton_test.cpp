/*
 * Checks a two-state button bound to a parameter of the test model: how stored values become its
 * state, what its clicks write, and which cell of its image it paints. The fixture gives it a
 * strip of six rows in distinct colours, so one pixel tells which face is shown. A click starts a
 * delay during which further presses are ignored; tests that click again end it by hand. Writes
 * are recorded by the model and counted from there.
 */
#include "widgets/onoffbutton.h"

#include "widgets/deferredcall.h"
#include "widgets/images/imagegenerator.h"
#include "widgetfixture.h"

namespace {

// These two must match the address "2/4" given to the button, or the button and the model would
// talk about different parameters.
constexpr int Element = 2;
constexpr int Parameter = 4;

// A strip of 31 x 10 cells, each row in a colour of its own.
QPixmap rowsImage(int rows)
{
    QImage image(31, 10 * rows, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 31; ++x)
            image.setPixel(x, y, qRgb(40 * (y / 10) + 20, 200, 255 - 40 * (y / 10)));
    return QPixmap::fromImage(image);
}
// Must keep the formula of rowsImage(), since painted pixels are compared with it. Row 1 gives red
// 60 and blue 215, row 5 gives 220 and 55; a row 6 would push red to 260, past one byte.
QRgb rowColour(int row) { return qRgb(40 * row + 20, 200, 255 - 40 * row); }

class OnOffButton : public WidgetTest {
protected:
    OnOffButton()
    {
        model->define(Element, Parameter, {0, 3, 0, -1});
        button->setNamedAddress(QStringLiteral("2/4"));
        button->setCombinedImage(rowsImage(6));
        button->setnSubImages(6);
        button->move(20, 20);
        window.show();
    }
    void click() { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    // Fires the click delay without waiting, after which the button takes presses again.
    void endTracking() { QMetaObject::invokeMethod(button->findChild<CDeferredCall*>("clickDelay"), "timeout"); }
    // Reads near the middle of the 31 x 10 cell and forces full alpha, as qRgb() has it.
    QRgb shown() { return button->grab().toImage().pixel(15, 5) | 0xff000000u; }

    COnOffButton* button = new COnOffButton(&window, "button");
};

TEST_F(OnOffButton, FollowsTheParameterAndWritesNothingOnRefresh)
{
    model->store(Element, Parameter, 0, 1);
    bindWindow();
    EXPECT_TRUE(button->isChecked());
    // The change comes from the model, so the button must follow it without writing the value
    // back.
    changeInModel(Element, Parameter, 0, 0, [this] { return !button->isChecked(); });
    EXPECT_TRUE(model->writes.empty());
    EXPECT_EQ(button->size(), QSize(31, 10)) << "fixed to one cell";
}

TEST_F(OnOffButton, ClicksWriteTheOnValueOrZero)
{
    const struct {
        const char* name;
        bool inverted;
        int stored;
        bool onBefore;
        int written;
    } cases[] = {
        {"plain, off to on", false, 0, false, 1},
        {"plain, on to off", false, 1, true, 0},
        {"inverted: on while 0, a click off writes 1", true, 0, true, 1},
        {"inverted: off while 1, a click on writes 0", true, 1, false, 0},
    };
    for (const auto& c : cases) {
        button->setInvertedLogic(c.inverted);
        // The value is stored before binding, because binding is what loads it into the button.
        // With inverted logic a stored 0 means on, so a click off writes 1.
        model->store(Element, Parameter, 0, c.stored);
        bindWindow();
        // One button serves the whole table, so the writes of earlier cases are dropped before
        // counting.
        model->writes.clear();
        EXPECT_EQ(button->isChecked(), c.onBefore) << c.name;
        click();
        // Without this the click of the next case would fall within the delay and be ignored.
        endTracking();
        ASSERT_EQ(model->writes.size(), 1u) << c.name;
        EXPECT_EQ(model->writes[0].value, c.written) << c.name;
        EXPECT_EQ(model->writes[0].mode, 1) << c.name;
    }
}

TEST_F(OnOffButton, AClippedButtonWithoutOffStateBehavesLikeOneOfAGroup)
{
    // With a clip value of 3 the on state is written as 2, one less. The button then cannot be
    // clicked off, as with a member of a group.
    button->setBoolClipValue(3);
    button->setFocusColor(QColor(0, 0, 0));
    bindWindow();
    click();
    endTracking();
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 2);
    EXPECT_TRUE(button->isChecked());
    click();
    endTracking();
    EXPECT_EQ(model->writes.size(), 1u) << "a click on the selected member is refused";
    EXPECT_TRUE(button->isChecked());
    button->setFocus();
    // The Left key takes the on state away where a click could not, and the model hears nothing of
    // it.
    QTest::keyClick(button, Qt::Key_Left);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(model->writes.size(), 1u) << "turning off writes nothing";
}

TEST_F(OnOffButton, APressWithinTheClickDelayIsIgnored)
{
    bindWindow();
    click();
    auto* delay = button->findChild<CDeferredCall*>("clickDelay");
    EXPECT_TRUE(delay->isActive());
    EXPECT_EQ(delay->interval(), COnOffButton::ClickDelayMs);
    // This click comes while the delay runs and is dropped, so the count stays at 1. After the
    // delay the third click raises it to 2.
    click();
    EXPECT_EQ(model->writes.size(), 1u);
    endTracking();
    click();
    EXPECT_EQ(model->writes.size(), 2u);
}

TEST_F(OnOffButton, APushTriggerWritesOnThePress)
{
    button->setOnStateTrigger(COnOffButton::buttonPush);
    bindWindow();
    press(button, QPoint(5, 5));
    ASSERT_EQ(model->writes.size(), 1u);
    EXPECT_EQ(model->writes[0].value, 1);
    // The press has already written the value; the release must not write it a second time.
    release(button, QPoint(5, 5));
    EXPECT_EQ(model->writes.size(), 1u);
}

TEST_F(OnOffButton, Faces)
{
    // Row 0 is the on face, row 1 off and row 2 tracking. A strip of two has no row 2, so tracking
    // falls back to row 0. A fourth row serves as the disabled face, and hasDisableImage makes it
    // the last row, here row 5.
    const struct {
        const char* name;
        int rows;
        bool hasDisableImage;
        bool enabled;
        bool pressed;
        QRgb colour;
    } cases[] = {
        {"off", 6, false, true, false, rowColour(1)},
        {"tracking", 6, false, true, true, rowColour(2)},
        {"two rows: tracking is the on face", 2, false, true, true, rowColour(0)},
        {"four rows: the fourth is the disabled face", 4, false, false, false, rowColour(3)},
        {"the last row with hasDisableImage", 6, true, false, false, rowColour(5)},
    };
    for (const auto& c : cases) {
        // A new button for each case, so that no row count or flag carries over. setClicked()
        // gives the pressed face without a mouse.
        auto* b = new COnOffButton(&window, "faces");
        b->setCombinedImage(rowsImage(c.rows));
        b->setnSubImages(c.rows);
        b->setHasDisableImage(c.hasDisableImage);
        b->setEnabled(c.enabled);
        b->show();
        b->setClicked(c.pressed);
        EXPECT_EQ(b->grab().toImage().pixel(15, 5) | 0xff000000u, c.colour) << c.name;
        delete b;
    }
}

TEST_F(OnOffButton, DisabledWithoutADisabledFaceShowsTheGreyedFace)
{
    button->setEnabled(false);
    const QRgb off = rowColour(1);
    // The off face (60, 200, 215) gives (3360 + 6600 + 2365) / 100 = 123, which is above the lower
    // limit of 50.
    const int grey = std::max(50, (56 * qRed(off) + 33 * qGreen(off) + 11 * qBlue(off)) / 100);
    EXPECT_EQ(shown(), qRgb(grey, grey, grey));
}

TEST_F(OnOffButton, NonBoolValuesShowTheStateWithoutAMemoryApi)
{
    // No binding takes place here: the value is handed over directly. 1 shows as on, while 7
    // counts as off.
    button->setNonBoolValue(1);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(shown(), rowColour(0));
    button->setNonBoolValue(7);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(model->writes.empty());
}

TEST_F(OnOffButton, CountsKeepEightBitsAndNoCategoriesDivideNothing)
{
    // Eight bits keep 260 - 256 = 4, and 256 becomes 0.
    button->setnSubImages(260);
    EXPECT_EQ(button->nSubImages(), 4);
    button->setnImageCategories(256);
    EXPECT_EQ(button->nImageCategories(), 0);
    // With a category count of 0 the cell width cannot come from a division by it, yet reloading
    // must still yield a face.
    button->reloadImage();
    EXPECT_FALSE(button->face(COnOffButton::OnFace).isNull());
    button->setCurrentImage(0);
    EXPECT_EQ(button->currentImage(), 0) << "no category to choose";
}

TEST_F(OnOffButton, CategoriesChooseTheColumn)
{
    auto* b = new COnOffButton(&window, "tabs");
    // Two columns and three rows cut 62 x 30 into cells of 31 x 10. Only the right column has red
    // 250, so x = 5 in the painted cell tells the columns apart.
    QImage image(62, 30, QImage::Format_ARGB32);
    image.fill(qRgb(10, 10, 10));
    for (int y = 0; y < 30; ++y)
        for (int x = 31; x < 62; ++x)
            image.setPixel(x, y, qRgb(250, 10, 10));
    b->setCombinedImage(QPixmap::fromImage(image));
    b->setnSubImages(3);
    b->setnImageCategories(2);
    b->show();
    EXPECT_EQ(b->size(), QSize(31, 10));
    EXPECT_EQ(b->grab().toImage().pixel(5, 5) | 0xff000000u, qRgb(10, 10, 10));
    b->setCurrentImage(1);
    EXPECT_EQ(b->grab().toImage().pixel(5, 5) | 0xff000000u, qRgb(250, 10, 10));
    // Two categories allow 0 and 1, so the choice stays at 1.
    b->setCurrentImage(2);
    EXPECT_EQ(b->currentImage(), 1) << "out of range is ignored";
}

TEST_F(OnOffButton, ADestroyedButtonIsNeverAlerted)
{
    bindWindow();
    // The button pointer of the fixture dangles from here on. The change is stored afterwards, so
    // settling would reach the button if it were still registered.
    delete button;
    model->store(Element, Parameter, 0, 1);
    model->settle();
    EXPECT_TRUE(model->writes.empty());
}

} // namespace
