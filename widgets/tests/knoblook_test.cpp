// The knob's face as the user sees it: the face follows the value also when the knob is
// not bound, the pointer stands where the value's angle says, and the focused and
// disabled looks keep the strip's transparent corners.
#include "widgets/knob.h"

#include "utilities/imagehelpers.h"
#include "widgetfixture.h"
#include "widgets/images/imagegenerator.h"

#include <QDir>
#include <QPainter>

#include <cmath>

namespace {

const QColor Focus(155, 255, 255);
const QColor MidGrey(128, 128, 128);
constexpr int Cells = 29;

QPixmap strip(const char* name)
{
    return QPixmap::fromImage(WidgetImages::makeImage(QString::fromLatin1(name)));
}

// The cell as the knob draws it, on a transparent ground.
QImage drawnCell(CDial* knob)
{
    // The same format as stripCell returns, so the two can be compared pixel by pixel. The drawing
    // method is called directly, without a paint event.
    QImage image(knob->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    knob->repaintScreenPrimitive(painter);
    painter.end();
    return image;
}

// What the knob's paint event shows, without any background behind it.
QImage shownFace(CDial* knob)
{
    QImage image(knob->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawWindowBackground is left out of the flags, so the window background doesn't fill the
    // transparent parts of the face.
    knob->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Cell (0, row) of the knob's strip, as the strip holds it.
QImage stripCell(const CDial* knob, int row)
{
    const QPixmap& image = knob->combinedImage();
    // The strip is read as a grid of one column and nSubImages rows.
    return image.copy(NS_Utilities::cellRect(image.size(), QSize(1, knob->nSubImages()), QPoint(0, row)))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// How white a pixel shows: its darkest channel, weighted by its cover.
int whiteness(QRgb pixel)
{
    // The darkest channel keeps strong colours out: pure cyan has no red and gives 0, while opaque
    // white gives 255 and white at alpha 128 gives 128.
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) * qAlpha(pixel) / 255;
}

QPointF onCircle(const QPointF& centre, double radius, double degrees)
{
    // Nothing is rounded here, so callers can sample between pixels.
    const double a = degrees * std::acos(-1.0) / 180.0;
    return QPointF(centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a));
}

QRgb at(const QImage& image, const QPointF& p)
{
    // Takes the pixel that contains the point and holds it inside the image, since QImage::pixel
    // needs valid coordinates.
    return image.pixel(qBound(0, int(std::floor(p.x())), image.width() - 1),
                       qBound(0, int(std::floor(p.y())), image.height() - 1));
}

// Whiteness at a point between pixel centres, interpolated from the four around it.
double whitenessAt(const QImage& image, const QPointF& p)
{
    // Pixel centres lie at halves, so half a pixel is taken off first. The point (13, 13) becomes
    // (12.5, 12.5) and weighs pixels 12 and 13 equally in both directions.
    const double x = p.x() - 0.5, y = p.y() - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto w = [&image](int px, int py) {
        return double(whiteness(image.pixel(qBound(0, px, image.width() - 1), qBound(0, py, image.height() - 1))));
    };
    return (w(x0, y0) * (1 - fx) + w(x0 + 1, y0) * fx) * (1 - fy)
        + (w(x0, y0 + 1) * (1 - fx) + w(x0 + 1, y0 + 1) * fx) * fy;
}

// The angle (degrees clockwise from 12 o'clock) of the white pointer on the cap: the ray
// that stands out most from the rays 25 degrees to either side (so that the cap's smooth
// highlight does not count).
int pointerDegrees(const QImage& cell)
{
    const QPointF centre(cell.width() / 2.0, cell.height() / 2.0);
    // Leaves out the outer 4.5 pixels with the value ring. For a cell 36 wide the cap radius is
    // 13.5, and the rays run from about 4 to 11.5.
    const double cap = cell.width() / 2.0 - 4.5;
    auto ray = [&](double degrees) {
        double sum = 0;
        for (double r = cap * 0.3; r <= cap * 0.85; r += 0.25)
            sum += whitenessAt(cell, onCircle(centre, r, degrees));
        return sum;
    };
    int best = 0;
    // A ridge can be negative, so the start has to be lower than any ray can give.
    double bestRidge = -1e9;
    for (int degrees = -180; degrees < 180; ++degrees) {
        // A cap of even brightness gives 0 here however bright it is. Where two angles tie, the
        // first one is kept.
        const double ridge = ray(degrees) - (ray(degrees - 25) + ray(degrees + 25)) / 2;
        if (ridge > bestRidge) {
            bestRidge = ridge;
            best = degrees;
        }
    }
    return best;
}

// Whether the value ring is lit (bright cyan) at an angle.
bool ringLitAt(const QImage& cell, double degrees)
{
    const QPointF centre(cell.width() / 2.0, cell.height() / 2.0);
    // 1.5 pixels in from the cell's edge, which is on the ring.
    const QRgb p = at(cell, onCircle(centre, cell.width() / 2.0 - 1.5, degrees));
    // Green is weighted by cover, so an opaque green of 200 counts as lit, but at half cover it
    // gives 100 and doesn't.
    return qGreen(p) * qAlpha(p) / 255 > 120;
}

// Tests here make their own knobs in a window that is already shown, and none is bound unless the
// test does it.
class KnobLook : public WidgetTest {
protected:
    KnobLook() { window.show(); }

    // Gives a knob that is ready to draw. The window owns it, but the tests with loops delete
    // theirs, so the next knob doesn't lie on top of it.
    CDial* makeKnob(const char* image, int minValue, int maxValue, int value)
    {
        auto* knob = new CDial(&window, "knob");
        knob->setCombinedImage(strip(image));
        knob->setnSubImages(Cells);
        knob->setFocusColor(Focus);
        // The range goes before the value, so the value is set within the range it belongs to.
        knob->setRange(minValue, maxValue);
        knob->setValue(value);
        // A child added to a window that is already visible stays hidden until it is shown.
        knob->show();
        // Polishing sizes the knob to one cell, and the helpers above take their image size from
        // it. Without this call, that could still be pending when they draw.
        knob->ensurePolished();
        return knob;
    }
};

TEST_F(KnobLook, AnUnboundKnobsFaceFollowsItsValue)
{
    const struct {
        const char* name;
        const char* address; // null: never bound
    } cases[] = {{"never bound", nullptr}, {"bound to a name that does not resolve", "nowhere"}};
    for (const auto& c : cases) {
        CDial* knob = makeKnob("terla_knob1states.png", 0, 127, 0);
        if (c.address) {
            knob->setNamedAddress(QString::fromLatin1(c.address));
            bindWindow();
            // If the name did resolve, the row would no longer test an unbound knob, so the test
            // stops here.
            ASSERT_FALSE(knob->isConnected()) << c.name;
        }
        // Value 0 is the minimum and shows the first cell. The strip cell is converted because
        // shownFace returns premultiplied pixels.
        EXPECT_EQ(shownFace(knob), stripCell(knob, 0).convertToFormat(QImage::Format_ARGB32_Premultiplied)) << c.name;
        // Twelve pages of ten take the value from 0 to 120, still below the maximum of 127.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(knob, Qt::Key_PageUp);
        ASSERT_EQ(knob->value(), 120) << c.name;
        // 120 * 29 / 127 is 27.4, so a cell near the end is due. The comparison below uses the
        // knob's own index, and this line keeps an index stuck at 0 from passing.
        EXPECT_GE(knob->currentIndex(), Cells - 3) << c.name;
        EXPECT_EQ(shownFace(knob),
                  stripCell(knob, knob->currentIndex()).convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << c.name << ": the face shows the cell of the new value";
        delete knob;
    }
}

TEST_F(KnobLook, ThePointerStandsAtTheValuesAngle)
{
    // The expected angle is -135 + 270 * offset / range. For 95 over 0-127 that is 67; for 64 over
    // 52-76 it is -135 + 270 * 12 / 24 = 0.
    const struct {
        const char* name;
        const char* image;
        int min, max, value, degrees;
    } cases[] = {
        {"pan at C points straight up", "terla_knob2states.png", 0, 127, 64, 0},
        {"pan at its minimum is at the left stop", "terla_knob2states.png", 0, 127, 0, -135},
        {"pan at its maximum is at the right stop", "terla_knob2states.png", 0, 127, 127, 135},
        {"an effect pan of 1-127 at C points up", "terla_knob2states.png", 1, 127, 64, 0},
        {"a send at its middle points up", "terla_knob1states.png", 0, 127, 64, 0},
        {"an EQ gain at 0 dB points up", "terla_knob1states.png", 52, 76, 64, 0},
        {"an EQ gain at its minimum is at the left stop", "terla_knob1states.png", 52, 76, 52, -135},
        {"an EQ gain at its maximum is at the right stop", "terla_knob1states.png", 52, 76, 76, 135},
        {"a send at three quarters", "terla_knob1states.png", 0, 127, 95, 67},
    };
    for (const auto& c : cases) {
        CDial* knob = makeKnob(c.image, c.min, c.max, c.value);
        // 29 cells spread over 270 degrees stand about 9.6 apart, so the nearest cell can be
        // almost 5 degrees off the exact angle.
        EXPECT_NEAR(pointerDegrees(drawnCell(knob)), c.degrees, 5) << c.name << " (row " << knob->currentIndex() << ")";
        delete knob;
    }
}

TEST_F(KnobLook, ACentredKnobAtItsCentreLightsNoArc)
{
    CDial* knob = makeKnob("terla_knob2states.png", 0, 127, 64);
    const QImage cell = drawnCell(knob);
    // Both halves are checked in one pass. The 8 degrees on either side of the top are left out,
    // and 130 stays just short of the stops at 135.
    for (int degrees = 8; degrees <= 130; degrees += 2) {
        EXPECT_FALSE(ringLitAt(cell, degrees)) << "right of the top at " << degrees;
        EXPECT_FALSE(ringLitAt(cell, -degrees)) << "left of the top at " << -degrees;
    }
    // Shows that ringLitAt does find a lit ring; without this the checks above would also pass if
    // it never returned true.
    knob->setValue(127);
    EXPECT_TRUE(ringLitAt(drawnCell(knob), 90)) << "the maximum lights the right half";
}

TEST_F(KnobLook, FocusedAndDisabledLooksKeepEveryPixelsCover)
{
    for (const char* image : {"terla_knob1states.png", "terla_knob2states.png"}) {
        CDial* knob = makeKnob(image, 0, 127, 64);
        // The reference comes straight from the strip, so it has no focus or disabled look in it.
        const QImage plain = stripCell(knob, knob->currentIndex());
        focus(knob);
        const QImage focused = drawnCell(knob);
        // Focus is dropped before disabling, so the last image shows the disabled look alone.
        knob->clearFocus();
        knob->setEnabled(false);
        const QImage disabled = drawnCell(knob);
        for (const auto& [look, drawn] : {std::pair {"focused", focused}, std::pair {"disabled", disabled}}) {
            // The loops below use the same coordinates in both images, so a different size has to
            // stop the test.
            ASSERT_EQ(drawn.size(), plain.size()) << image << " " << look;
            // Corners must be fully transparent, which is stricter than being equal to the strip.
            for (const QPoint corner : {QPoint(0, 0), QPoint(plain.width() - 1, 0), QPoint(0, plain.height() - 1),
                                        QPoint(plain.width() - 1, plain.height() - 1)})
                EXPECT_EQ(qAlpha(drawn.pixel(corner)), 0) << image << " " << look << " corner";
            // Counts the changed pixels and keeps the first, so a failure gives one message, not
            // one for each pixel.
            int differing = 0;
            QPoint first;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x)
                    if (qAlpha(drawn.pixel(x, y)) != qAlpha(plain.pixel(x, y)) && differing++ == 0)
                        first = QPoint(x, y);
            EXPECT_EQ(differing, 0) << image << " " << look << ": cover changed first at " << first.x() << ","
                                    << first.y();
        }
        // An unchanged picture would pass all the cover checks, so the focus look also has to
        // differ in colour.
        EXPECT_NE(focused, plain) << "the focus look is tinted";
        delete knob;
    }
}

// Draws the knob's states on a mid-grey panel into one PNG for looking at, and checks the
// panel shows through the corners of each.
TEST_F(KnobLook, StatesOnAMidGreyPanel)
{
    constexpr int Zoom = 4;
    const struct {
        const char* state;
        int value;
        bool focused, enabled;
    } states[] = {
        {"minimum", 0, false, true}, {"centre", 64, false, true},    {"maximum", 127, false, true},
        {"focused", 64, true, true}, {"disabled", 64, false, false},
    };
    const char* images[] = {"terla_knob1states.png", "terla_knob2states.png"};
    // 36 is the cell size of the larger knob, and the 26 pixel one fits in the same place. The
    // sheet is 5 * 42 + 6 = 216 by 2 * 42 + 6 = 90 pixels before zooming.
    const int cell = 36, gap = 6;
    QImage sheet((cell + gap) * 5 + gap, (cell + gap) * 2 + gap, QImage::Format_ARGB32);
    sheet.fill(MidGrey);
    QPainter painter(&sheet);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            const auto& s = states[column];
            CDial* knob = makeKnob(images[row], 0, 127, s.value);
            if (s.focused)
                focus(knob);
            // Comes after the focus call, since a disabled widget can't take focus. No state asks
            // for both.
            knob->setEnabled(s.enabled);
            const QPoint origin(gap + column * (cell + gap), gap + row * (cell + gap));
            painter.drawImage(origin, drawnCell(knob));
            // The origin is the top left corner of the drawn cell. It stays exactly grey only if
            // that pixel is fully transparent.
            EXPECT_EQ(sheet.pixel(origin), MidGrey.rgb()) << images[row] << " " << s.state;
            delete knob;
        }
    }
    // Ends the drawing before the sheet is scaled and saved.
    painter.end();
    const QString folder = QStringLiteral(TERLA_RENDER_DIR "/knobs");
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet.scaled(sheet.size() * Zoom).save(folder + QStringLiteral("/states.png")));
}

} // namespace
