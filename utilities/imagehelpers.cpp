/*
 * Draws cells of image grids, recolours images pixel by pixel, and covers disabled widgets with a
 * pale picture of themselves. The recolouring functions share one loop over a 32-bit copy, so
 * their sources stay untouched. The cover is a child label recognised by its object name, so
 * hiding and showing need no other record of it.
 */
#include "utilities/imagehelpers.h"

#include "utilities/imageregistry.h"

#include <QLabel>
#include <QPen>
#include <QWidget>

namespace NS_Utilities {

const char* const DisabledCoverName = "1976_disabled_widget_name_1965";

// Integer division drops the remainder: 100 pixels in 3 columns give cells 33 wide, column 2
// starts at 66, and the last pixel belongs to none.
QRect cellRect(const QSize& imageSize, const QSize& grid, const QPoint& cell)
{
    if (grid.width() < 1 || grid.height() < 1)
        return QRect();
    const int w = imageSize.width() / grid.width();
    const int h = imageSize.height() / grid.height();
    return QRect(cell.x() * w, cell.y() * h, w, h);
}

void drawPartialPixmap(QPainter& painter, const QPoint& cell, const QPixmap& image, const QSize& grid,
                       const QPoint* destination)
{
    if (cell.y() < 0 || cell.y() >= grid.height() || image.width() == 0)
        return;
    const QRect source = cellRect(image.size(), grid, cell);
    // The source is empty when the image has fewer pixels than the grid has cells; QPainter would
    // take a zero size as the rest of the image.
    if (source.isEmpty())
        return;
    painter.drawPixmap(destination ? *destination : QPoint(0, 0), image, source);
}

namespace {

// Rewrites every pixel of a 32-bit copy of the source.
template <typename Transform>
QImage transformed(const QImage& source, Transform transform)
{
    // This format has four bytes per pixel, which the cast to QRgb needs, and colours not
    // multiplied by alpha.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = transform(line[x]);
    }
    return image;
}

// An outline as the old painter drew it: exactly w x h pixels.
void drawOutline(QPainter& painter, int x, int y, int w, int h)
{
    if (w < 1 || h < 1)
        return;
    painter.drawRect(QRect(x, y, w - 1, h - 1));
}

QImage outlinedFocus(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    drawOutline(painter, 0, 0, image.width() - 1, image.height() - 1);
    painter.setPen(QPen(QColor(60, 60, 60), 0, Qt::SolidLine));
    drawOutline(painter, 1, 1, image.width() - 2, image.height() - 2);
    return image;
}

int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

} // namespace

// Takes the hue from the focus colour and keeps the pixel's brightness and alpha. Saturation runs
// from the focus's own up to 255: with focus 100 and pixel 51 it is 100 + 155 * 51 / 255 = 131.
QRgb focusTint(const QColor& focus, QRgb pixel)
{
    int h, s, v;
    QColor(pixel).getHsv(&h, &s, &v);
    const int focusSaturation = focus.hsvSaturation();
    const QColor tinted = QColor::fromHsv(focus.hsvHue(), focusSaturation + (255 - focusSaturation) * s / 255, v);
    return (tinted.rgb() & RGB_MASK) | (pixel & ~RGB_MASK);
}

// The weights add up to 100, so white stays 255; pure red gives 142, and black is lifted to 50.
QRgb greyPixel(QRgb pixel)
{
    int g = (56 * qRed(pixel) + 33 * qGreen(pixel) + 11 * qBlue(pixel)) / 100;
    if (g < 50)
        g = 50;
    return qRgba(g, g, g, qAlpha(pixel));
}

// With 0.85 and 0.65, saturation 100 falls to 15 and value 100 rises by 100 to 200. The result is
// opaque whatever the pixel's alpha was.
QRgb palePixel(QRgb pixel, float saturationTaken, float whiteShare)
{
    int h, s, v;
    QColor(pixel).getHsv(&h, &s, &v);
    const int saturation = clampByte(s - static_cast<int>(s * saturationTaken));
    const int value = clampByte(v + static_cast<int>((255 - v) * whiteShare));
    return QColor::fromHsv(h, saturation, value).rgb() | 0xff000000u;
}

QImage applyFocusHilite(const QColor& focus, const QImage& source)
{
    // Black has no hue to tint with, so the focus is shown by outlines instead.
    if (focus.red() == 0 && focus.green() == 0 && focus.blue() == 0)
        return outlinedFocus(source);
    return transformed(source, [&focus](QRgb pixel) { return focusTint(focus, pixel); });
}

QImage applyFocusHilite(const QColor& focus, const QPixmap& source)
{
    return applyFocusHilite(focus, source.toImage());
}

QImage applyGreyTransformation(const QImage& source) { return transformed(source, greyPixel); }

QImage applyGreyTransformation(const QPixmap& source) { return applyGreyTransformation(source.toImage()); }

// Painting goes to a pixmap that the destructor copies to the widget in one step, which avoids
// flicker. The object must therefore live and die inside the widget's paint event.
ZPainter::ZPainter(QWidget* widget)
    : widget_(widget)
    , buffer_(widget->size())
{
    // A new pixmap has undefined content, so it is filled before anything is drawn.
    buffer_.fill(widget->palette().color(widget->backgroundRole()));
    begin(&buffer_);
    setPen(widget->palette().color(widget->foregroundRole()));
    setBackground(widget->palette().brush(widget->backgroundRole()));
    setFont(widget->font());
}

ZPainter::~ZPainter()
{
    // Painting on the buffer must end before the buffer is drawn onto the widget.
    end();
    QPainter onWidget(widget_);
    onWidget.drawPixmap(0, 0, buffer_);
}

QPixmap loadPixmap(const QString& name)
{
    const QImage registered = registeredImage(name);
    if (!registered.isNull())
        return QPixmap::fromImage(registered);
    // Registered images come first. Any other name is a path below the images folder of the
    // working directory, and ".." could lead out of it.
    if (name.contains(QLatin1String("..")))
        return QPixmap();
    return QPixmap(QStringLiteral("./images/") + name);
}

void createDisabledImage(QWidget* widget, QPixmap* target)
{
    if (!widget || !target)
        return;
    const QImage snapshot = widget->grab().toImage();
    *target = QPixmap::fromImage(transformed(snapshot, [](QRgb pixel) { return palePixel(pixel, 0.85f, 0.65f); }));
}

namespace {

QLabel* findCover(QWidget* widget) { return widget->findChild<QLabel*>(QString::fromLatin1(DisabledCoverName)); }

void setChildrenVisible(const QList<QWidget*>& children, bool visible)
{
    for (QWidget* child : children) {
        if (child->objectName() != QLatin1String(DisabledCoverName))
            child->setVisible(visible);
    }
}

void showCover(QWidget* widget, const QList<QWidget*>& children)
{
    QLabel* cover = findCover(widget);
    if (!cover) {
        cover = new QLabel(widget);
        cover->setObjectName(QString::fromLatin1(DisabledCoverName));
        cover->hide();
    }
    // A cover already in place must not be grabbed into a new snapshot. The test is relative to
    // the widget, so it also works while the widget itself is hidden.
    if (cover->isVisibleTo(widget))
        return;
    QPixmap snapshot;
    // The snapshot must come before the children are hidden, or they would be missing from it.
    createDisabledImage(widget, &snapshot);
    cover->setPixmap(snapshot);
    cover->setGeometry(0, 0, widget->width(), widget->height());
    cover->show();
    setChildrenVisible(children, false);
}

} // namespace

// Without wholeWidget the cover and the children swap places. With it, showing shows the widget
// itself, while hiding destroys it once control returns to the event loop, so callers must drop
// their pointers.
void hideShowWidgets(bool hide, QWidget* widget, bool wholeWidget)
{
    if (!widget)
        return;
    const QList<QWidget*> children = widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The list of children may still hold the label deleted here, so the whole-widget branches
    // below must not use it.
    if (wholeWidget)
        delete findCover(widget);
    if (hide && wholeWidget) {
        widget->deleteLater();
        return;
    }
    if (hide) {
        showCover(widget, children);
        return;
    }
    if (wholeWidget) {
        widget->show();
        return;
    }
    if (QLabel* cover = findCover(widget))
        cover->hide();
    setChildrenVisible(children, true);
}

} // namespace NS_Utilities
