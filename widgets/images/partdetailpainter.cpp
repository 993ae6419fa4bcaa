// The part-detail view's panels: each page's background, a light plate with one dark well
// per used cell for its value and knob and a pale strip for its caption, and the header
// behind the tab buttons with the part number's display.
#include "widgets/images/dotfont.h"
#include "widgets/images/painters.h"

#include <QLinearGradient>
#include <QPainter>

namespace WidgetImages {

namespace {

constexpr int CellWidth = 76;
constexpr int CellHeight = 68;
constexpr int Columns = 8;

const QColor Legend(40, 44, 52);

void satinPlate(QPainter& painter, const QRect& area)
{
    QLinearGradient sheen(area.topLeft(), area.bottomLeft());
    sheen.setColorAt(0.0, QColor(206, 210, 216));
    sheen.setColorAt(1.0, QColor(176, 181, 189));
    painter.fillRect(area, sheen);
    for (int y = area.top(); y <= area.bottom(); y += 3) {
        const int shade = ((y * 29) % 7) - 3;
        painter.setPen(QColor(128 + shade * 8, 128 + shade * 8, 128 + shade * 8, 12));
        painter.drawLine(area.left(), y, area.right(), y);
    }
}

// One used cell: the well behind its controls and the strip behind its caption, which
// hangs into the top of the row below.
void cellWell(QPainter& painter, const QPoint& origin, bool wide)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF well(origin.x() + 8.5, origin.y() + 23.5, wide ? 68 + CellWidth : 68, 45);
    QLinearGradient glass(well.topLeft(), well.bottomLeft());
    glass.setColorAt(0.0, QColor(44, 47, 54));
    glass.setColorAt(1.0, QColor(20, 22, 26));
    painter.setPen(QColor(110, 114, 122));
    painter.setBrush(glass);
    painter.drawRoundedRect(well, 4, 4);
    const QRectF caption(origin.x() + 6.5, origin.y() + 69.5, 73, 14);
    painter.setPen(QColor(150, 155, 163));
    painter.setBrush(QColor(232, 235, 239));
    painter.drawRoundedRect(caption, 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

QImage paintPartDetailPage(const QSize& size, const QString& title, uint32_t usedCells, uint32_t wideCells)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    satinPlate(painter, image.rect());
    drawDotText(painter, 6, 6, title, Legend);
    for (int n = 0; n < 32; ++n) {
        if (usedCells & (1u << n))
            cellWell(painter, {CellWidth * (n % Columns), CellHeight * (n / Columns)}, wideCells & (1u << n));
    }
    painter.setPen(QColor(255, 255, 255, 90));
    painter.drawLine(0, 0, size.width() - 1, 0);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage paintPartDetailHeader(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0.0, QColor(46, 49, 56));
    shade.setColorAt(1.0, QColor(22, 23, 27));
    painter.fillRect(image.rect(), shade);
    drawDotText(painter, 10, 16, QStringLiteral("PART DETAIL"), QColor(170, 176, 186));
    drawDotText(painter, 142, 16, QStringLiteral("PART"), QColor(170, 176, 186));
    // The display behind the red part number.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 94, 102));
    painter.setBrush(QColor(8, 8, 10));
    painter.drawRoundedRect(QRectF(170.5, 9.5, 25, 19), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The edge the pages hang from.
    painter.fillRect(0, size.height() - 3, size.width(), 3, QColor(60, 220, 255, 120));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace WidgetImages
