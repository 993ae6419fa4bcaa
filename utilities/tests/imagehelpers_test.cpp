/*
 * Checks the image helpers pixel by pixel: drawing one cell of a grid image, grey, focus and pale
 * colours, buffered painting, and the cover that hides a widget's children. Source images are
 * filled with known colours, so the expected results are plain numbers. The widget tests at the
 * end use the same pale colours through a snapshot and then follow the visibility of children
 * while the cover comes and goes.
 */
#include "utilities/imagehelpers.h"

#include "withapplication.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

class ImageHelpers : public WithApplication {};

// A 40 x 90 image of 2 x 3 cells, each filled with a colour of its own.
QPixmap gridImage()
{
    // The colour encodes the cell: column 1, row 2 gives red 150, green 170 and blue 7, so a wrong
    // cell is recognised by its pixel.
    QImage image(40, 90, QImage::Format_ARGB32);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 20; ++x)
                    image.setPixel(column * 20 + x, row * 30 + y, qRgb(column * 100 + 50, row * 80 + 10, 7));
    return QPixmap::fromImage(image);
}

TEST_F(ImageHelpers, DrawsOneCellOfTheGrid)
{
    // A cell is 40 / 2 = 20 wide and 90 / 3 = 30 high, so cell (1, 2) starts at (20, 60).
    EXPECT_EQ(cellRect(QSize(40, 90), QSize(2, 3), QPoint(1, 2)), QRect(20, 60, 20, 30));
    const struct {
        const char* name;
        QPoint cell;
        bool drawn;
    } cases[] = {
        {"last cell", {1, 2}, true},
        {"first cell", {0, 0}, true},
        {"row below the grid", {1, 3}, false},
        {"row above the grid", {1, -1}, false},
    };
    const QPixmap image = gridImage();
    for (const auto& c : cases) {
        QImage target(20, 30, QImage::Format_ARGB32);
        // Transparent pixels read as 0, which is how a cell that was not drawn is told from a
        // drawn one.
        target.fill(Qt::transparent);
        {
            // The block ends the painter before the image is read.
            QPainter painter(&target);
            drawPartialPixmap(painter, c.cell, image, QSize(2, 3), nullptr);
        }
        const QRgb expected = c.drawn ? qRgb(c.cell.x() * 100 + 50, c.cell.y() * 80 + 10, 7) : 0u;
        EXPECT_EQ(target.pixel(0, 0), expected) << c.name;
        // Opposite corners are compared, so the cell has to fill the target exactly.
        EXPECT_EQ(target.pixel(19, 29), expected) << c.name;
    }
}

// Zero columns must give an empty rectangle instead of a division by zero, and a null pixmap is
// accepted as well.
TEST_F(ImageHelpers, GridsWithoutCellsDrawNothing)
{
    EXPECT_TRUE(cellRect(QSize(40, 90), QSize(0, 3), QPoint(0, 0)).isEmpty());
    QImage target(10, 10, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    drawPartialPixmap(painter, QPoint(0, 0), gridImage(), QSize(0, 3), nullptr);
    drawPartialPixmap(painter, QPoint(0, 0), QPixmap(), QSize(1, 1), nullptr);
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), 0u);
}

TEST_F(ImageHelpers, PixelArithmetic)
{
    // In the focus rows the hue comes from the focus colour, the value from the pixel, and the
    // saturation is the higher of the two: 128 on a grey stays 128, on pure blue it is 255.
    const QColor halfSaturated = QColor::fromHsv(120, 128, 200);
    const struct {
        const char* name;
        QRgb result;
        int hue, saturation, value; // -2: not checked
    } cases[] = {
        {"grey of pure red", greyPixel(qRgb(255, 0, 0)), -1, 0, 142},
        {"grey of black is raised to 50", greyPixel(qRgb(0, 0, 0)), -1, 0, 50},
        {"blue focus saturates a grey", focusTint(QColor(0, 0, 255), qRgb(100, 100, 100)), 240, 255, 100},
        {"blue focus saturates red", focusTint(QColor(0, 0, 255), qRgb(200, 0, 0)), 240, 255, 200},
        {"half focus on grey", focusTint(halfSaturated, qRgb(90, 90, 90)), 120, 128, 90},
        {"half focus keeps full saturation", focusTint(halfSaturated, qRgb(0, 0, 255)), 120, 255, 255},
        {"pale snapshot pixel", palePixel(QColor::fromHsv(30, 200, 100).rgb(), 0.85f, 0.65f), -2, 30, 200},
    };
    for (const auto& c : cases) {
        int h, s, v;
        QColor(c.result).getHsv(&h, &s, &v);
        // QColor gives -1 as the hue of a grey, so -2 is free to mean not checked.
        if (c.hue != -2) {
            EXPECT_EQ(h, c.hue) << c.name;
        }
        EXPECT_NEAR(s, c.saturation, 1) << c.name; // HSV of an 8-bit RGB rounds by one
        EXPECT_EQ(v, c.value) << c.name;
        EXPECT_EQ(qAlpha(c.result), 255) << c.name;
    }
}

TEST_F(ImageHelpers, TransformationsKeepEachPixelsAlpha)
{
    const int alphas[] = {0, 10, 128, 255};
    // This format is not premultiplied, so a pixel with alpha 0 keeps its red and its grey of 142
    // can be checked too.
    QImage source(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgba(255, 0, 0, alphas[x]));
    const QImage grey = applyGreyTransformation(source);
    const QImage tinted = applyFocusHilite(QColor(0, 0, 255), source);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(grey.pixel(x, y), qRgba(142, 142, 142, alphas[x])) << "alpha " << alphas[x];
            EXPECT_EQ(qAlpha(tinted.pixel(x, y)), alphas[x]);
            EXPECT_EQ(QColor(tinted.pixel(x, y) | 0xff000000u).hsvHue(), 240);
        }
}

// Black has no hue to tint with, so the focus is shown by lines and the white inside stays. In the
// 10 x 8 image the outer outline ends at column 8, leaving the last column and row alone. The
// inner one starts at 1 and also ends at column 8, where it is drawn on top.
TEST_F(ImageHelpers, BlackFocusDrawsTwoOutlines)
{
    QPixmap source(10, 8);
    source.fill(Qt::white);
    const QImage focused = applyFocusHilite(QColor(0, 0, 0), source);
    const struct {
        const char* name;
        QPoint at;
        QRgb colour;
    } cases[] = {
        {"outer corner", {0, 0}, qRgb(0, 0, 0)},
        {"outer right edge, top row", {8, 0}, qRgb(0, 0, 0)},
        {"last column stays", {9, 4}, qRgb(255, 255, 255)},
        {"last row stays", {4, 7}, qRgb(255, 255, 255)},
        {"inner outline", {1, 4}, qRgb(60, 60, 60)},
        {"inner outline over the outer right edge", {8, 4}, qRgb(60, 60, 60)},
        {"inside", {4, 4}, qRgb(255, 255, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(focused.pixel(c.at) | 0xff000000u, c.colour) << c.name;
}

TEST_F(ImageHelpers, ZPainterCopiesItsBufferOntoTheWidget)
{
    struct Painted : QWidget {
        void paintEvent(QPaintEvent*) override
        {
            // Nothing is called after fillRect, so the buffer has to be on the widget by the time
            // the painter goes out of scope.
            ZPainter painter(this);
            painter.fillRect(rect(), QColor(10, 200, 30));
        }
    } widget;
    widget.resize(12, 9);
    const QImage grabbed = widget.grab().toImage();
    EXPECT_EQ(grabbed.pixel(0, 0) | 0xff000000u, qRgb(10, 200, 30));
    EXPECT_EQ(grabbed.pixel(11, 8) | 0xff000000u, qRgb(10, 200, 30));
}

// Uses the colour of the pale row above, so the snapshot must reach the same saturation of 30 and
// value of 200. A null widget or a null target has to be accepted without effect.
TEST_F(ImageHelpers, DisabledSnapshotIsPale)
{
    QWidget widget;
    widget.resize(4, 4);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromHsv(30, 200, 100));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    QPixmap target;
    createDisabledImage(&widget, &target);
    const QColor pixel(target.toImage().pixel(2, 2));
    EXPECT_NEAR(pixel.hsvSaturation(), 30, 1);
    EXPECT_EQ(pixel.value(), 200);
    createDisabledImage(nullptr, &target);
    createDisabledImage(&widget, nullptr);
}

TEST_F(ImageHelpers, CoverHidesTheChildrenAndShowsThemAgain)
{
    QWidget widget;
    widget.resize(30, 20);
    auto* first = new QLabel(QStringLiteral("a"), &widget);
    auto* hiddenBefore = new QLabel(QStringLiteral("b"), &widget);
    hiddenBefore->hide();
    // Children count as visible only while their parent is shown, so the checks below depend on
    // this.
    widget.show();

    hideShowWidgets(true, &widget, false);
    auto* cover = widget.findChild<QLabel*>(QString::fromLatin1(DisabledCoverName));
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->geometry(), QRect(0, 0, 30, 20));
    EXPECT_FALSE(first->isVisible());
    // The key changes with the pixmap's contents, so an equal key later proves that no second
    // snapshot was taken. One taken then would show the cover and not the children.
    const qint64 snapshot = cover->pixmap().cacheKey();

    hideShowWidgets(true, &widget, false);
    EXPECT_EQ(cover->pixmap().cacheKey(), snapshot) << "a visible cover is left as it is";
    EXPECT_EQ(widget.findChildren<QLabel*>(QString::fromLatin1(DisabledCoverName)).size(), 1);

    hideShowWidgets(false, &widget, false);
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(first->isVisible());
    // The earlier state is not remembered: removing the cover shows all children, including the
    // one hidden before.
    EXPECT_TRUE(hiddenBefore->isVisible());
}

TEST_F(ImageHelpers, WholeWidgetIsDeletedOrShown)
{
    // Allocated with new because the last call hands it over for deletion; the QPointer turns null
    // once that has happened.
    auto* widget = new QWidget;
    QPointer<QWidget> guard(widget);
    hideShowWidgets(false, widget, true);
    EXPECT_TRUE(widget->isVisible());
    hideShowWidgets(true, widget, true);
    // Deletion is put off to the event loop, which does not run here, so the pending event is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
} // namespace NS_Utilities
