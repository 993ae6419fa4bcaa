// The common-detail window's panels: each page's background, with a plate behind the
// controls of every cell in use and a light strip behind its caption, and the tab header.
#include "widgets/images/commondetailpainter.h"

#include "widgets/images/dotfont.h"

#include <QLinearGradient>
#include <QPainter>

namespace WidgetImages {

namespace {

constexpr int CellWidth = 76;
constexpr int CellHeight = 68;
const QColor Legend(170, 176, 186);

void darkPanel(QPainter& painter, const QRect& area)
{
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0.0, QColor(40, 42, 48));
    shade.setColorAt(1.0, QColor(20, 21, 25));
    painter.fillRect(area, shade);
}

// The metal plate the cell's controls sit on; a wide cell reaches into the next one.
void cellPlate(QPainter& painter, const QPoint& origin, bool wide)
{
    const QRectF plate(origin.x() + 3.5, origin.y() + 22.5, (wide ? 2 * CellWidth : CellWidth) - 7, 45);
    QLinearGradient metal(plate.topLeft(), plate.bottomLeft());
    metal.setColorAt(0.0, QColor(92, 96, 106));
    metal.setColorAt(1.0, QColor(56, 59, 66));
    painter.setPen(QPen(QColor(10, 10, 12), 1.0));
    painter.setBrush(metal);
    painter.drawRoundedRect(plate, 3, 3);
    painter.setPen(QPen(QColor(255, 255, 255, 45), 1.0));
    painter.drawLine(plate.topLeft() + QPointF(3, 1), plate.topRight() + QPointF(-3, 1));
}

// The caption strip under the cell: light, so the caption's dark text reads on it.
void captionStrip(QPainter& painter, const QPoint& origin)
{
    const QRectF strip(origin.x() + 6.5, origin.y() + 69.5, CellWidth - 3, 14);
    QLinearGradient light(strip.topLeft(), strip.bottomLeft());
    light.setColorAt(0.0, QColor(226, 229, 234));
    light.setColorAt(1.0, QColor(196, 200, 208));
    painter.setPen(QPen(QColor(12, 12, 14), 1.0));
    painter.setBrush(light);
    painter.drawRoundedRect(strip, 2, 2);
}

} // namespace

QImage paintCommonDetailPage(const QSize& size, const std::vector<DetailCell>& cells, const QString& title)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    darkPanel(painter, image.rect());
    painter.setRenderHint(QPainter::Antialiasing);
    for (const DetailCell& cell : cells) {
        const QPoint origin(CellWidth * (cell.number % 8), CellHeight * (cell.number / 8));
        cellPlate(painter, origin, cell.wide);
        captionStrip(painter, origin);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!title.isEmpty())
        drawDotTextCentred(painter, {0, size.height() / 2 - 4, size.width(), 9}, title, Legend);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage paintCommonDetailHeader(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient metal(0, 0, 0, size.height());
    metal.setColorAt(0.0, QColor(74, 78, 88));
    metal.setColorAt(1.0, QColor(36, 38, 44));
    painter.fillRect(image.rect(), metal);
    // The rail the tab buttons stand on, and the window's name left of them.
    painter.fillRect(QRect(192, 2, size.width() - 194, 19), QColor(16, 17, 20));
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawLine(192, 21, size.width() - 3, 21);
    drawDotText(painter, 12, 8, QStringLiteral("TERLA"), QColor(255, 120, 40));
    drawDotText(painter, 12 + dotTextWidth(QStringLiteral("TERLA ")), 8, QStringLiteral("COMMON DETAIL"), Legend);
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace WidgetImages
