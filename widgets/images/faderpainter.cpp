// Fader caps: a brushed metal block with grip ridges and a coloured centre line.
#include "widgets/images/painters.h"

#include <QLinearGradient>
#include <QPainter>

namespace WidgetImages {

// Paints the layers from the back forwards: metal, sheen, ridges, centre line. The later ones
// cover the earlier, so their order matters.
QImage paintFaderThumb(const QSize& size, const QColor& accent)
{
    QImage thumb(size, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);

    QLinearGradient metal(body.topLeft(), body.bottomLeft());
    metal.setColorAt(0.0, QColor(222, 225, 230));
    metal.setColorAt(0.18, QColor(168, 172, 180));
    metal.setColorAt(0.5, QColor(120, 124, 132));
    metal.setColorAt(0.82, QColor(82, 85, 92));
    metal.setColorAt(1.0, QColor(52, 54, 60));
    painter.setPen(QPen(QColor(20, 20, 24), 1.0));
    painter.setBrush(metal);
    painter.drawRoundedRect(body, 2.0, 2.0);

    // This gradient runs across the cap, over the vertical one of the metal, and stays one pixel
    // inside the outline.
    QLinearGradient sheen(body.topLeft(), body.topRight());
    sheen.setColorAt(0.0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.3, QColor(255, 255, 255, 60));
    sheen.setColorAt(1.0, QColor(0, 0, 0, 50));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), 1.5, 1.5);

    painter.setRenderHint(QPainter::Antialiasing, false);
    const int middle = size.height() / 2;
    // A ridge takes rows y and y + 1, and one that would touch the centre line is left out. At a
    // height of 33 the middle is 16, so 15 is skipped and ridges start at 3, 6, 9, 12, 18, 21, 24
    // and 27.
    for (int y = 3; y < size.height() - 3; y += 3) {
        if (y >= middle - 2 && y <= middle + 1)
            continue;
        painter.fillRect(2, y, size.width() - 4, 1, QColor(40, 42, 48, 150));
        painter.fillRect(2, y + 1, size.width() - 4, 1, QColor(255, 255, 255, 70));
    }
    painter.fillRect(1, middle - 1, size.width() - 2, 2, accent);
    painter.fillRect(1, middle + 1, size.width() - 2, 1, accent.darker(250));
    painter.end();
    return thumb.convertToFormat(QImage::Format_ARGB32);
}

} // namespace WidgetImages
