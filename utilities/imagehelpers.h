#pragma once
// Drawing helpers of the controls: one cell of a combined image, the focused and grey
// looks of a pixmap, flicker-free painting, pixmap loading and the pale disabled cover.
#include "rack_xdk21_utilities_export.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QSize>

class QWidget;

namespace NS_Utilities {

// Name of the cover that hideShowWidgets lays over a disabled widget.
RACK_XDK21_UTILITIES_EXPORT extern const char* const DisabledCoverName;

// Draws cell (cell.x = column, cell.y = row) of image seen as grid.width x grid.height
// cells, at destination or the origin. A row outside the grid, an empty image or a grid
// without cells draws nothing.
RACK_XDK21_UTILITIES_EXPORT void drawPartialPixmap(QPainter& painter, const QPoint& cell, const QPixmap& image,
                                                   const QSize& grid, const QPoint* destination);
// The source rectangle of a cell; empty when the grid has no cells.
RACK_XDK21_UTILITIES_EXPORT QRect cellRect(const QSize& imageSize, const QSize& grid, const QPoint& cell);

// The focused look: black draws two dark outlines, any other colour tints every pixel
// with its hue and raises its saturation. Each pixel keeps its alpha, so transparent
// corners and soft edges stay as they were.
RACK_XDK21_UTILITIES_EXPORT QImage applyFocusHilite(const QColor& focus, const QPixmap& source);
RACK_XDK21_UTILITIES_EXPORT QImage applyFocusHilite(const QColor& focus, const QImage& source);
// The disabled look: a weighted grey, never darker than 50; each pixel keeps its alpha.
RACK_XDK21_UTILITIES_EXPORT QImage applyGreyTransformation(const QPixmap& source);
RACK_XDK21_UTILITIES_EXPORT QImage applyGreyTransformation(const QImage& source);
// One pixel of each transformation, for the callers that tint single colours.
RACK_XDK21_UTILITIES_EXPORT QRgb focusTint(const QColor& focus, QRgb pixel);
RACK_XDK21_UTILITIES_EXPORT QRgb greyPixel(QRgb pixel);
// Pales a pixel: takes `saturationTaken` of its saturation and adds `whiteShare` of its
// distance to white to its value.
RACK_XDK21_UTILITIES_EXPORT QRgb palePixel(QRgb pixel, float saturationTaken, float whiteShare);

// Paints into an off-screen pixmap of the widget's size and copies it onto the widget
// when it ends. Only inside the widget's paintEvent, as every painter on a widget.
class RACK_XDK21_UTILITIES_EXPORT ZPainter : public QPainter {
public:
    explicit ZPainter(QWidget* widget);
    virtual ~ZPainter();
    ZPainter(const ZPainter&) = delete;
    ZPainter& operator=(const ZPainter&) = delete;

private:
    QWidget* widget_;
    QPixmap buffer_;
};

// The image registry's pixmap of that name, else the file "./images/<name>"; may be null.
RACK_XDK21_UTILITIES_EXPORT QPixmap loadPixmap(const QString& name);

// A pale snapshot of the whole widget into target; nothing when either is null.
RACK_XDK21_UTILITIES_EXPORT void createDisabledImage(QWidget* widget, QPixmap* target);
// Shows a widget as disabled (a pale cover over it, its children hidden) or restores it;
// with wholeWidget, hiding deletes the widget later and showing just shows it.
RACK_XDK21_UTILITIES_EXPORT void hideShowWidgets(bool hide, QWidget* widget, bool wholeWidget);

} // namespace NS_Utilities
