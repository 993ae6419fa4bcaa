/*
 * Checks the text, the painted look and the signals of a label with a hot spot and of a display
 * that takes numbers. The fixture puts one label in a shown window, and the tests drive it through
 * its setters and through simulated mouse and key events. Looks are checked by grabbing the widget
 * and comparing pixels with exact colours. The delayed end of an alternative display is fired by
 * hand, so no test waits for a timer. Spies count the signals, and counts carry on within a test
 * unless cleared.
 */
#include "widgets/hotspotlabel.h"

#include "utilities/numedit.h"
#include "widgets/deferredcall.h"
#include "widgetfixture.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

class Label : public WidgetTest {
protected:
    Label()
    {
        label->setGeometry(10, 10, 60, 16);
        window.show();
    }
    // Fires the oldest pending end of an alternative display.
    void fireOldestEnd()
    {
        // findChildren lists direct children in the order they were created, so first() is the end
        // requested earliest. An end that has fired must leave this list, because the next call
        // takes first() again.
        auto ends = label->findChildren<CDeferredCall*>(QStringLiteral("altDisplayEnd"));
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_FALSE(ends.isEmpty());
        EXPECT_EQ(ends.first()->interval(), CLabelDisplay::AltDisplayHoldMs);
        // Invoking the signal by name runs its connected slots at once, without the
        // AltDisplayHoldMs wait.
        QMetaObject::invokeMethod(ends.first(), "timeout");
    }
    // qRgb() sets the alpha byte to 0xff, so the grabbed pixel gets the same alpha before the two
    // are compared.
    QRgb pixel(int x, int y) { return label->grab().toImage().pixel(x, y) | 0xff000000u; }

    CHotspotLabel* label = new CHotspotLabel(&window, "label");
};

TEST_F(Label, TextWithoutUnit)
{
    const struct {
        const char* name;
        const char* text;
        const char* shown;
    } cases[] = {
        {"the unit goes", "12.5dB", "12.5"},
        {"two characters leave nothing", "dB", ""},
        {"one character stays", "x", "x"},
    };
    for (const auto& c : cases) {
        // Two characters are cut from the end: "12.5dB" has six and keeps four, "dB" keeps none,
        // and "x" is too short to lose two and stays whole.
        label->setTextNoUnit(QString::fromLatin1(c.text));
        EXPECT_EQ(label->text(), QString::fromLatin1(c.shown)) << c.name;
    }
}

TEST_F(Label, AlternativeDisplayNestsAndReturnsToTheNormalText)
{
    label->setText(QStringLiteral("normal"));
    // Two begins raise the level to 2. The text set meanwhile is shown, while "normal" is kept for
    // the return.
    label->altDisplayBegin();
    label->altDisplayBegin();
    label->setText(QStringLiteral("dragging"));
    EXPECT_EQ(label->text(), QStringLiteral("dragging"));
    // These calls only queue the ends. The level falls when they fire, 2 to 1 to 0, and the normal
    // text returns at 0, not at the first end.
    label->altDisplayEnd();
    label->altDisplayEnd();
    fireOldestEnd();
    EXPECT_EQ(label->alternativeLevel(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("dragging"));
    fireOldestEnd();
    EXPECT_EQ(label->alternativeLevel(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("normal"));
    label->altDisplayEnd();
    EXPECT_TRUE(label->findChildren<CDeferredCall*>(QStringLiteral("altDisplayEnd")).isEmpty())
        << "an end without a begin does nothing";
}

TEST_F(Label, TheSameTextRebuildsNothing)
{
    label->setText(QStringLiteral("a"));
    // Grabbing paints the label, which brings its look up to date. Without it the next assertion
    // would have no current look to start from.
    label->grab();
    ASSERT_TRUE(label->isLookCurrent());
    label->setText(QStringLiteral("a"));
    EXPECT_TRUE(label->isLookCurrent());
    label->setText(QStringLiteral("b"));
    EXPECT_FALSE(label->isLookCurrent());
}

TEST_F(Label, DisabledLooks)
{
    // Eight wide letters would cross the middle of the 60 pixel label, so finding the plain colour
    // both there and in the corner shows that the text is left out.
    label->setText(QStringLiteral("WWWWWWWW"));
    label->setEnabled(false);
    EXPECT_EQ(pixel(30, 8), qRgb(52, 54, 63)) << "one row, no grey text: a plain area without text";
    EXPECT_EQ(pixel(2, 2), qRgb(52, 54, 63));
    // Two rows of 60 x 16, the size of the label: red above, green below. Green at (2, 2) can
    // therefore only come from the second row.
    QImage rows(60, 32, QImage::Format_ARGB32);
    rows.fill(qRgb(200, 0, 0));
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 60; ++x)
            rows.setPixel(x, y, qRgb(0, 120, 0));
    label->setcombinedImage(QPixmap::fromImage(rows));
    label->setnSubImages(2);
    label->setText(QString());
    EXPECT_EQ(pixel(2, 2), qRgb(0, 120, 0)) << "two rows: the last row";
}

TEST_F(Label, InverseColoursOnFocus)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, QColor(20, 30, 40));
    colours.setColor(QPalette::WindowText, QColor(250, 250, 250));
    label->setPalette(colours);
    label->setFocusColor(QColor(0, 0, 255));
    label->setInverseColorOnFocus(true);
    QFont crisp = label->font();
    // Without antialiasing the glyph pixels keep the exact text colour; blended edges could miss
    // the comparison below.
    crisp.setStyleStrategy(QFont::NoAntialias);
    crisp.setPixelSize(14);
    label->setFont(crisp);
    label->setText(QStringLiteral("WW"));
    focus(label);
    ASSERT_TRUE(label->hasFocus());
    EXPECT_EQ(pixel(2, 2), qRgb(0, 0, 255));
    const QImage shown = label->grab().toImage();
    // Focus swaps the roles: the focus colour fills the background and the old background colour
    // draws the text. Where the glyphs fall depends on the font, so the whole image is searched.
    bool textInOldBackground = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            textInOldBackground |= (shown.pixel(x, y) | 0xff000000u) == qRgb(20, 30, 40);
    EXPECT_TRUE(textInOldBackground);
}

TEST_F(Label, HotSpotPressesAndDoubleClicks)
{
    QSignalSpy clicked(label, &CHotspotLabel::hotspotClicked);
    QSignalSpy doubled(label, qOverload<>(&CHotspotLabel::hotspotDoubleClicked));
    QSignalSpy doubledWithState(label, qOverload<NS_Utilities::ButtonState>(&CHotspotLabel::hotspotDoubleClicked));
    press(label, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 0) << "no hot spot set";
    // The rectangle covers x 0 to 30 and y 0 to 10. A press must lie strictly inside it, so (5, 5)
    // counts and (0, 5) does not.
    label->setHotSpot(QRect(0, 0, 31, 11));
    const struct {
        const char* name;
        QPoint at;
        Qt::MouseButton button;
        NS_Utilities::ButtonState hot;
        int clicks;
    } cases[] = {
        {"left inside", {5, 5}, Qt::LeftButton, NS_Utilities::LeftButton, 1},
        {"on the edge does not count", {0, 5}, Qt::LeftButton, NS_Utilities::LeftButton, 0},
        {"right without right among the buttons", {5, 5}, Qt::RightButton, NS_Utilities::LeftButton, 0},
        {"right with it", {5, 5}, Qt::RightButton, NS_Utilities::LeftButton | NS_Utilities::RightButton, 1},
        {"outside", {40, 5}, Qt::LeftButton, NS_Utilities::LeftButton, 0},
    };
    for (const auto& c : cases) {
        clicked.clear();
        label->setHotButtons(c.hot);
        press(label, c.at, c.button);
        EXPECT_EQ(clicked.count(), c.clicks) << c.name;
    }
    // The last case left LeftButton as the hot button. Both overloads fire for the one double
    // click, and the state carries the Shift key without the mouse button.
    QTest::mouseDClick(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(doubled.count(), 1);
    ASSERT_EQ(doubledWithState.count(), 1);
    EXPECT_EQ(doubledWithState.at(0).at(0).value<NS_Utilities::ButtonState>(), NS_Utilities::ShiftButton);
}

TEST_F(Label, NumericEntryProposesTheTypedNumber)
{
    auto* value = new CLabelDisplay(&window, "value");
    value->setGeometry(10, 40, 60, 16);
    value->show();
    value->setText(QStringLiteral("3.0 dB"));
    QSignalSpy proposed(value, &CLabelDisplay::valueChanged);
    QTest::mouseDClick(value, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(value->findChild<QLineEdit*>(), nullptr) << "not editable";
    value->setEditable(true);
    QTest::mouseDClick(value, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    auto* edit = value->findChild<QLineEdit*>(QString::fromLatin1(NS_Utilities::CNumEdit::EditBoxName));
    ASSERT_NE(edit, nullptr);
    // Entry starts from the number alone: "3.0 dB" opens as "3.0", without the unit.
    EXPECT_EQ(edit->text(), QStringLiteral("3.0"));
    edit->setText(QStringLiteral("12.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(proposed.count(), 1);
    EXPECT_DOUBLE_EQ(proposed.at(0).at(0).toDouble(), 12.5);
    EXPECT_EQ(value->text(), QStringLiteral("3.0 dB")) << "the receiver sets the text";
}

} // namespace
