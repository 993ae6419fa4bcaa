#pragma once
// A 5 x 7 dot-matrix font drawn dot by dot, so that labels in the generated images come
// out the same on every machine, whatever fonts it has.
#include <QColor>
#include <QPainter>
#include <QString>

namespace WidgetImages {

constexpr int DotGlyphWidth = 5;
constexpr int DotGlyphHeight = 7;

// Width in pixels of a text at one pixel per dot and one column between glyphs.
int dotTextWidth(const QString& text);
// Draws the text with its top-left corner at (x, y); unknown characters are blank.
void drawDotText(QPainter& painter, int x, int y, const QString& text, const QColor& colour);
// Draws the text centred in the rectangle.
void drawDotTextCentred(QPainter& painter, const QRect& area, const QString& text, const QColor& colour);

} // namespace WidgetImages
