// Button, tab and header strips: lamps lit and unlit, pressed and greyed, with dot-matrix
// labels.
#include "widgets/images/dotfont.h"
#include "widgets/images/painters.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace WidgetImages {

namespace {

const QColor Bezel(14, 15, 18);

// The fill runs from the top to the bottom of the box. Pen and brush stay changed afterwards, so
// whatever is drawn next has to set its own.
void drawBody(QPainter& painter, const QRectF& box, const QColor& top, const QColor& bottom)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    painter.setPen(QPen(Bezel, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 1.5, 1.5);
    painter.setPen(QPen(QColor(255, 255, 255, 50), 1.0));
    // The pale line lies one pixel under the top edge and stops two pixels short of each side,
    // clear of the rounded corners.
    painter.drawLine(box.topLeft() + QPointF(2, 1), box.topRight() + QPointF(-2, 1));
}

void drawLitGlow(QPainter& painter, const QRectF& box, const QColor& lamp)
{
    // The radius follows the width, so on a flat cell the light falls off mainly sideways: a 31 x
    // 10 cell has a 30 x 9 box and a radius of 18, and its top edge, 4.5 from the centre, is still
    // in the inner quarter.
    QRadialGradient glow(box.center(), box.width() * 0.6);
    glow.setColorAt(0.0, QColor(255, 255, 255, 120));
    glow.setColorAt(0.5, QColor(lamp.red(), lamp.green(), lamp.blue(), 40));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 1.0, 1.0);
}

void paintFace(QPainter& painter, const QRect& cell, const QString& face, const QString& label, const QColor& lamp)
{
    // Half a pixel in on each side puts the one-pixel outline on pixel centres, where antialiasing
    // keeps it sharp and inside the cell.
    const QRectF box = QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor text;
    int drop = 0;
    if (face == QLatin1String("lit")) {
        drawBody(painter, box, lamp.lighter(130), lamp.darker(130));
        drawLitGlow(painter, box, lamp);
        text = QColor(18, 18, 20);
    } else if (face == QLatin1String("pressed")) {
        drawBody(painter, box, lamp.darker(170), lamp.darker(120));
        text = QColor(10, 10, 12);
        drop = 1;
    } else if (face == QLatin1String("disabled")) {
        drawBody(painter, box, QColor(78, 80, 86), QColor(62, 64, 70));
        text = QColor(112, 114, 120);
    } else {
        // A name other than the three above ends here, so a misspelt face is painted as unlit.
        drawBody(painter, box, QColor(70, 73, 80), QColor(34, 36, 41));
        text = lamp.darker(200);
    }
    // Antialiasing is for the rounded body; the label's dots are drawn without it. The next call
    // switches it on again.
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawDotTextCentred(painter, cell.translated(0, drop), label, text);
}

} // namespace

// The cells are stacked downwards in the order of the list: six faces of 31 x 10 give a strip of
// 31 x 60. A face named twice is painted twice.
QImage paintButtonStrip(const QSize& cell, const QStringList& faces, const QString& label, const QColor& lamp)
{
    QImage strip(cell.width(), cell.height() * faces.size(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int row = 0; row < faces.size(); ++row)
        paintFace(painter, QRect(QPoint(0, row * cell.height()), cell), faces[row], label, lamp);
    painter.end();
    return strip.convertToFormat(QImage::Format_ARGB32);
}

QImage paintTabStrip(const QSize& cell, const QString& label)
{
    QImage strip(cell.width(), cell.height() * 3, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    const QColor lit(60, 220, 255);
    for (int row = 0; row < 3; ++row) {
        const QRect area(QPoint(0, row * cell.height()), cell);
        const QRectF box = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
        // Row 1 is the unselected look. Rows 0 and 2 share the selected one, and row 2 differs by
        // a darker bar and a label one pixel lower.
        const bool selected = row != 1;
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected)
            drawBody(painter, box, QColor(104, 110, 124), QColor(46, 50, 58));
        else
            drawBody(painter, box, QColor(52, 55, 62), QColor(26, 28, 33));
        painter.setRenderHint(QPainter::Antialiasing, false);
        const int drop = row == 2 ? 1 : 0;
        // QRect::bottom() is the last row inside the cell: 16 for the first cell at a height of
        // 17, so the bar fills rows 14 and 15 and leaves 16 to the outline.
        if (selected)
            painter.fillRect(3, area.bottom() - 2, area.width() - 6, 2, row == 2 ? lit.darker(150) : lit);
        drawDotTextCentred(painter, area.adjusted(0, drop - 1, 0, drop - 1), label,
                           selected ? QColor(235, 250, 255) : QColor(140, 146, 156));
    }
    painter.end();
    return strip.convertToFormat(QImage::Format_ARGB32);
}

QImage paintHeaderStrip(const QSize& cell, int rows)
{
    static const QColor Tints[] = {QColor(12, 40, 46), QColor(0, 78, 92), QColor(28, 28, 32)};
    QImage strip(cell.width(), cell.height() * rows, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < rows; ++row) {
        const QRectF frame = QRectF(0, row * cell.height(), cell.width(), cell.height()).adjusted(0.5, 0.5, -0.5, -0.5);
        drawBody(painter, frame, QColor(64, 67, 74), QColor(30, 32, 37));
        const QRectF screen = frame.adjusted(3, 3, -3, -3);
        // The tints repeat after three rows, so a larger row count stays within the array.
        const QColor tint = Tints[row % 3];
        QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
        glass.setColorAt(0.0, tint.lighter(150));
        glass.setColorAt(1.0, tint.darker(160));
        painter.setPen(QPen(QColor(0, 0, 0), 1.0));
        painter.setBrush(glass);
        painter.drawRoundedRect(screen, 1.0, 1.0);
    }
    painter.end();
    return strip.convertToFormat(QImage::Format_ARGB32);
}

} // namespace WidgetImages
