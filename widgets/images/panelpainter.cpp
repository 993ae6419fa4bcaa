// The background panels of the mixer: the view behind the strips, one channel strip and
// the master strip, drawn as brushed metal with engraved legends and fader slots.
#include "widgets/images/dotfont.h"
#include "widgets/images/painters.h"

#include <QLinearGradient>
#include <QPainter>

namespace WidgetImages {

namespace {

const QColor Legend(170, 176, 186);

// Lays an opaque sheen, lightest in the middle, then the translucent grain. The opaque fill
// matters to the strip panels, whose new images start with undefined pixels.
void brushedMetal(QPainter& painter, const QRect& area, const QColor& base)
{
    QLinearGradient sheen(area.topLeft(), area.topRight());
    sheen.setColorAt(0.0, base.darker(125));
    sheen.setColorAt(0.5, base.lighter(112));
    sheen.setColorAt(1.0, base.darker(130));
    painter.fillRect(area, sheen);
    // Fine horizontal grain, the same on every run.
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        // The shade depends on y alone and stays within -5 to 5 for rows from 0 up: y = 2 gives 74
        // % 11 - 5 = 3, y = 4 gives 148 % 11 - 5 = 0.
        const int shade = ((y * 37) % 11) - 5;
        painter.setPen(QColor(128 + shade, 128 + shade, 128 + shade, 14));
        painter.drawLine(area.left(), y, area.right(), y);
    }
}

// Light along the top and left, dark along the bottom and right, so the area looks raised. The
// dark lines come second and therefore darken the two corners they share with the light ones.
void bevel(QPainter& painter, const QRect& area)
{
    painter.setPen(QColor(255, 255, 255, 50));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
}

// A dark line with a light one directly beneath it reads as a cut in the metal; it takes up rows y
// and y + 1.
void groove(QPainter& painter, int x1, int x2, int y)
{
    painter.setPen(QColor(0, 0, 0, 140));
    painter.drawLine(x1, y, x2, y);
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawLine(x1, y + 1, x2, y + 1);
}

// A fader slot centred on x from top to bottom, with a scale of ticks on both sides.
void faderSlot(QPainter& painter, int x, int top, int bottom)
{
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        // The scale is inset by 8 pixels at both ends. For a slot from 350 to 482 the ticks span
        // 116 pixels: tick 2 falls on 358 + 23 = 381 and tick 5 on 416, the division dropping the
        // fraction.
        const int y = top + 8 + (bottom - top - 16) * i / ticks;
        // Ticks 0, 5 and 10 are the long ones; tick 2 gets the orange colour instead of the
        // legend's.
        const int length = i % 5 == 0 ? 5 : 3;
        painter.setPen(i == 2 ? QColor(255, 120, 40) : Legend);
        painter.drawLine(x - 9 - length, y, x - 9, y);
        painter.drawLine(x + 9, y, x + 9 + length, y);
    }
    const QRect slot(x - 2, top + 4, 4, bottom - top - 8);
    painter.fillRect(slot, QColor(8, 8, 10));
    painter.setPen(QColor(255, 255, 255, 45));
    // QRect::bottomLeft() is still inside the rectangle, so one pixel is added to put the
    // highlight just below the slot.
    painter.drawLine(slot.bottomLeft() + QPoint(0, 1), slot.bottomRight() + QPoint(0, 1));
}

// A dark recess behind a knob or button, so the controls sit in the panel.
void recess(QPainter& painter, const QRect& area)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(14, 15, 18));
    // The hole grows by 1.5 pixels on each side, so a rim of it shows around a control that
    // exactly fills the given area.
    painter.drawRoundedRect(QRectF(area).adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
}

} // namespace

// The positions are fixed pixel coordinates; only the background, the grooves' right ends and the
// bevel follow the size. A control moved in the view needs its recess moved here too.
QImage paintChannelStripPanel(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // This must be the first drawing step, since it gives every pixel of the uninitialised image a
    // value.
    brushedMetal(painter, image.rect(), QColor(72, 76, 84));
    painter.setRenderHint(QPainter::Antialiasing);
    for (int y : {89, 120, 151})
        recess(painter, {8, y, 26, 26});
    for (int y : {206, 237})
        recess(painter, {8, y, 26, 26});
    recess(painter, {3, 306, 36, 36});
    for (int y : {192, 280, 293, 486})
        recess(painter, {6, y, 31, 10});
    // Smoothing is for the rounded recesses only. With it left on, one-pixel lines at whole
    // coordinates would blur over two rows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    groove(painter, 2, size.width() - 3, 76);
    groove(painter, 2, size.width() - 3, 184);
    groove(painter, 2, size.width() - 3, 270);
    groove(painter, 2, size.width() - 3, 346);
    drawDotText(painter, 1, 79, QStringLiteral("EQ"), Legend);
    drawDotText(painter, 27, 265, QStringLiteral("FX"), Legend);
    faderSlot(painter, 23, 350, 482);
    // The outer bevel comes last so that nothing drawn earlier covers the panel's edge.
    bevel(painter, image.rect());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage paintMasterStripPanel(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    brushedMetal(painter, image.rect(), QColor(84, 80, 74));
    painter.setRenderHint(QPainter::Antialiasing);
    // Four recesses at a pitch of 31 pixels; the band names further down use the same pitch and
    // have to move with them.
    for (int y : {16, 47, 78, 109})
        recess(painter, {31, y, 26, 26});
    recess(painter, {9, 149, 71, 11});
    recess(painter, {9, 173, 71, 11});
    recess(painter, {51, 413, 31, 10});
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawDotTextCentred(painter, {0, 3, size.width(), 9}, QStringLiteral("MASTER EQ"), Legend);
    const char* bands[] = {"HI", "HM", "LM", "LO"};
    // Each name starts 9 pixels below the top of its recess: 25, 56, 87 and 118 against 16, 47, 78
    // and 109.
    for (int i = 0; i < 4; ++i)
        drawDotText(painter, 6, 25 + 31 * i, QString::fromLatin1(bands[i]), Legend);
    groove(painter, 3, size.width() - 4, 138);
    drawDotText(painter, 9, 141, QStringLiteral("REVERB"), Legend);
    drawDotText(painter, 9, 165, QStringLiteral("CHORUS"), Legend);
    groove(painter, 3, size.width() - 4, 266);
    drawDotText(painter, 6, 270, QStringLiteral("VOL"), Legend);
    faderSlot(painter, 47, 276, 408);
    bevel(painter, image.rect());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage paintMixerViewPanel(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The gradient runs from top to bottom and is opaque, so it also initialises the whole image
    // before the plate is laid over it.
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0.0, QColor(38, 40, 46));
    shade.setColorAt(1.0, QColor(18, 19, 22));
    painter.fillRect(image.rect(), shade);
    // The name plate above the master strip, clear of the lower row of voice names, whose
    // last label (y 60) reaches into the master strip's columns.
    const QRect plate(744, 6, 91, 51);
    brushedMetal(painter, plate, QColor(60, 63, 70));
    bevel(painter, plate);
    // The three lines are centred across the plate by its own left and width, but their rows are
    // fixed: moving the plate vertically means changing 13, 26 and 40 as well.
    drawDotTextCentred(painter, {plate.left(), 13, plate.width(), 9}, QStringLiteral("TERLA"), QColor(255, 120, 40));
    drawDotTextCentred(painter, {plate.left(), 26, plate.width(), 9}, QStringLiteral("RACK"), Legend);
    drawDotTextCentred(painter, {plate.left(), 40, plate.width(), 9}, QStringLiteral("MIXER"), Legend);
    bevel(painter, image.rect());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace WidgetImages
