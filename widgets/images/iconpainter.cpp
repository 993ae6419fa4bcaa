// The toolbar icons, the feature badges of the about box and the application icon: small
// drawings in the panels' dark metal with the lamp colours of the controls.
#include "widgets/images/dotfont.h"
#include "widgets/images/painters.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <QPolygonF>

#include <functional>
#include <initializer_list>
#include <map>

namespace WidgetImages {

namespace {

// The colours shared by the icons below. The toolbar drawings use fixed coordinates on a grid of
// 16 x 16 pixels.
const QColor Ink(28, 30, 36);
const QColor Metal(92, 97, 108);
const QColor Cyan(60, 200, 245);
const QColor Green(80, 220, 100);
const QColor Amber(245, 180, 40);
const QColor Red(235, 80, 50);

// Round caps and joins keep the corners of the small outlines from growing spikes.
QPen inkPen(qreal width = 1.0)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// From top to bottom of the box.
QLinearGradient verticalFill(const QRectF& box, const QColor& top, const QColor& bottom)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    return fill;
}

QLinearGradient metalFill(const QRectF& box)
{
    return verticalFill(box, Metal.lighter(150), Metal.darker(110));
}

// The closed outline through the corners.
QPainterPath outline(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    // addPolygon leaves the path open; closing it makes the pen draw the edge from the last corner
    // back to the first as well.
    path.closeSubpath();
    return path;
}

// A rack module seen from the front: the shape behind several icons.
void drawModule(QPainter& p, const QRectF& box)
{
    p.setPen(inkPen());
    p.setBrush(metalFill(box));
    p.drawRoundedRect(box, 1.5, 1.5);
}

// A dark face with rounded corners, the ground of the mixer and compare icons.
void drawFace(QPainter& p, const QRectF& box, qreal radius)
{
    p.setPen(inkPen());
    p.setBrush(QColor(46, 49, 56));
    p.drawRoundedRect(box, radius, radius);
}

// Builds the arrow from a unit vector along its direction and a normal across it, so it works at
// any angle. From (8, 0.5) to (8, 11.5) the unit is (0, 1), the head reaches from y = 7 to the tip
// at 11.5, and the shaft ends at 7.5.
void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    const QPointF d = to - from;
    // The lower limit of 1 keeps the division below defined when both points coincide.
    const qreal length = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    const QPainterPath head = outline({to, to - unit * 4.5 + normal * 3.5, to - unit * 4.5 - normal * 3.5});
    p.setPen(QPen(colour.darker(160), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    // The shaft ends 4.0 before the tip and the head begins at 4.5. The overlap lets united()
    // merge them into one shape without an outline between them.
    const QPainterPath shaft = outline({from + normal * 1.5, to - unit * 4.0 + normal * 1.5,
                                        to - unit * 4.0 - normal * 1.5, from - normal * 1.5});
    p.drawPath(shaft.united(head));
}

void paintOpen(QPainter& p)
{
    p.setPen(inkPen());
    p.setBrush(Amber.darker(130));
    p.drawPath(outline({{1.5, 3.5}, {6.0, 3.5}, {7.5, 5.0}, {13.5, 5.0}, {13.5, 13.5}, {1.5, 13.5}}));
    // The front flap is painted last and hides the lower part of the darker back.
    p.setBrush(Amber);
    p.drawPath(outline({{1.5, 13.5}, {4.0, 7.5}, {15.0, 7.5}, {13.5, 13.5}}));
}

void paintSave(QPainter& p)
{
    // The right edge is at 13.5, or 14 with the pen, so the drawing also fits a canvas 15 pixels
    // wide.
    const QRectF body(1.5, 1.5, 12, 13);
    p.setPen(inkPen());
    p.setBrush(QColor(60, 90, 150));
    p.drawRoundedRect(body, 1.0, 1.0);
    p.setBrush(QColor(235, 238, 242));
    p.drawRect(QRectF(3.5, 1.5, 8, 5));
    p.setBrush(Ink);
    p.drawRect(QRectF(8.5, 2.5, 2, 3));
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(4.0, 9.5, 7, 5));
}

void paintSetup(QPainter& p)
{
    // A gear.
    const QPointF c(8, 8);
    QPainterPath gear;
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath t;
        t.addRect(QRectF(-1.6, -7.2, 3.2, 3.5));
        // The transform turns the tooth about the origin first and then moves it to the centre.
        // Each tooth reaches from 7.2 to 3.7 away from the centre and so overlaps the ring of
        // radius 5 added below, which makes the gear one connected outline.
        gear = gear.united(QTransform().translate(c.x(), c.y()).rotate(tooth * 45.0).map(t));
    }
    QPainterPath ring;
    ring.addEllipse(c, 5.0, 5.0);
    gear = gear.united(ring);
    QPainterPath hole;
    hole.addEllipse(c, 2.0, 2.0);
    // The hole has to be cut after the ring is added, as the ring would fill it again.
    gear = gear.subtracted(hole);
    p.setPen(inkPen());
    p.setBrush(metalFill(QRectF(0, 0, 16, 16)));
    p.drawPath(gear);
}

// A small module with its lamp lit and an arrow to or from it in the lamp's colour.
void drawModuleTransfer(QPainter& p, QPointF from, QPointF to, const QColor& lamp)
{
    // The module goes first so that the arrow lies on top where the two meet.
    drawModule(p, QRectF(0.5, 8.5, 9, 7));
    p.fillRect(QRectF(2, 11, 2, 2), lamp);
    drawArrow(p, from, to, lamp);
}

void paintTransmit(QPainter& p)
{
    drawModuleTransfer(p, QPointF(5, 8), QPointF(15, 1.5), Green);
}

void paintReceive(QPainter& p)
{
    // The arrow runs the other way from the one in paintTransmit: its tip ends at the module, not
    // at the upper right corner.
    drawModuleTransfer(p, QPointF(15, 1.5), QPointF(6, 9), Cyan);
}

void paintMixer(QPainter& p)
{
    drawFace(p, QRectF(0.5, 0.5, 15, 15), 1.5);
    const qreal caps[] = {9.5, 4.5, 7.0};
    for (int n = 0; n < 3; ++n) {
        // The tracks stand at x = 3.5, 8 and 12.5, and each cap is centred on its track at the
        // height given in caps.
        const qreal x = 3.5 + n * 4.5;
        p.setPen(QPen(QColor(10, 10, 12), 1.0));
        p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(n == 1 ? Red : QColor(235, 235, 230));
        p.drawRect(QRectF(x - 2.0, caps[n] - 1.5, 4.0, 3.0));
    }
}

void paintEdit(QPainter& p)
{
    p.setPen(inkPen());
    p.setBrush(Amber);
    p.drawPath(outline({{2, 14}, {3, 10}, {11, 2}, {14, 5}, {6, 13}}));
    p.setBrush(QColor(230, 140, 140));
    // The two lower corners lie on the long edges of the body, so this piece covers exactly the
    // pencil's upper end.
    p.drawPath(outline({{11, 2}, {14, 5}, {12.5, 6.5}, {9.5, 3.5}}));
}

void paintStore(QPainter& p)
{
    drawModule(p, QRectF(0.5, 9.5, 15, 6));
    p.fillRect(QRectF(3, 12, 10, 1), Ink);
    // The tip at y = 11.5 stops just above the slot, which begins at 12.
    drawArrow(p, QPointF(8, 0.5), QPointF(8, 11.5), Amber);
}

void paintCompare(QPainter& p)
{
    drawFace(p, QRectF(0.5, 2.5, 15, 11), 2);
    // With glyphs five dots wide, A takes columns 2 to 6 and B 9 to 13, which leaves the gap
    // between them for the dividing line.
    drawDotText(p, 2, 5, QStringLiteral("A"), Cyan);
    drawDotText(p, 9, 5, QStringLiteral("B"), Amber);
    p.setPen(QColor(150, 155, 165));
    p.drawLine(QPointF(7.5, 4), QPointF(7.5, 12));
}

void paintMonitor(QPainter& p)
{
    p.setPen(inkPen());
    p.setBrush(metalFill(QRectF(0, 0, 16, 16)));
    p.drawPath(outline({{1.5, 6}, {4.5, 6}, {8.5, 2.5}, {8.5, 13.5}, {4.5, 10}, {1.5, 10}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Green, 1.2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree from three o'clock, so both arcs run from -50
    // to +50 degrees and bulge to the right, away from the loudspeaker.
    p.drawArc(QRectF(6, 5, 6, 6), -50 * 16, 100 * 16);
    p.drawArc(QRectF(5, 2.5, 10, 11), -50 * 16, 100 * 16);
}

void paintLibrary(QPainter& p)
{
    const QColor spines[] = {QColor(60, 90, 150), Red.darker(120), Green.darker(140)};
    for (int n = 0; n < 3; ++n) {
        p.setPen(inkPen());
        p.setBrush(spines[n]);
        // The middle spine starts one lower and is one shorter, so all three end at 14.5, on the
        // shelf line drawn below.
        p.drawRect(QRectF(1.5 + n * 4, 2.5 + (n == 1 ? 1 : 0), 3.5, 12 - (n == 1 ? 1 : 0)));
        p.setPen(QColor(255, 255, 255, 120));
        p.drawLine(QPointF(2.5 + n * 4, 5), QPointF(4 + n * 4, 5));
    }
    p.setPen(inkPen());
    p.drawLine(QPointF(0.5, 15), QPointF(15.5, 15));
}

void paintImport(QPainter& p)
{
    paintOpen(p);
    drawArrow(p, QPointF(14.5, 0.5), QPointF(9, 6), Cyan);
}

// The common frame of the icons, the badge and the application icon: a transparent canvas,
// antialiasing on, and the conversion at the end. The painter is not scaled, so size sets the
// canvas only; a drawing with fixed coordinates does not grow with it. The callback must leave the
// painter active, since end() is called here.
QImage paintIcon(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage paintToolbarIcon(const QSize& size, const QString& kind)
{
    // Built on the first call and kept. The match is exact, including case, and an unknown kind
    // gives a null image.
    static const std::map<QString, std::function<void(QPainter&)>> drawings = {
        {"open", paintOpen},       {"save", paintSave},       {"setup", paintSetup},
        {"transmit", paintTransmit}, {"receive", paintReceive}, {"mixer", paintMixer},
        {"edit", paintEdit},       {"store", paintStore},     {"compare", paintCompare},
        {"monitor", paintMonitor}, {"library", paintLibrary}, {"import", paintImport},
    };
    const auto found = drawings.find(kind);
    if (found == drawings.end())
        return QImage();
    return paintIcon(size, found->second);
}

QImage paintBadge(const QSize& size, const QString& upper, const QString& lower, const QColor& accent)
{
    // Capturing by reference is enough here, because paintIcon runs the drawing before it returns.
    return paintIcon(size, [&](QPainter& p) {
        const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(10, 10, 12), 1.0));
        p.setBrush(verticalFill(box, QColor(58, 62, 70), QColor(24, 26, 30)));
        p.drawRoundedRect(box, 4, 4);
        p.setPen(QPen(accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
        QRadialGradient lamp(QPointF(box.width() / 2, 9), box.width() / 2);
        lamp.setColorAt(0.0, QColor(accent.red(), accent.green(), accent.blue(), 70));
        lamp.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(lamp);
        p.drawRect(box.adjusted(3, 3, -3, -3));
        p.setRenderHint(QPainter::Antialiasing, false);
        const int half = size.height() / 2;
        // Each text is centred in its own half. At 64 x 39 half is 19, so the upper text gets rows
        // 3 to 19 and the lower one rows 19 to 34.
        drawDotTextCentred(p, QRect(0, 3, size.width(), half - 2), upper, accent.lighter(130));
        drawDotTextCentred(p, QRect(0, half, size.width(), half - 3), lower, QColor(215, 220, 228));
    });
}

QImage paintApplicationIcon(int side)
{
    return paintIcon(QSize(side, side), [side](QPainter& p) {
        const qreal s = side / 16.0;
        // From here on the drawing is in units of a 16 x 16 grid, whatever the side; at 32 one
        // unit is two pixels.
        p.scale(s, s);
        // A 1U module with a display and two knobs.
        const QRectF body(0.5, 3.5, 15, 9);
        // Dividing by the scale keeps this outline one pixel wide at each size. The pens of 0.6
        // below do grow, to 1.2 pixels at a side of 32.
        p.setPen(QPen(QColor(10, 10, 12), 1.0 / s));
        p.setBrush(verticalFill(body, QColor(78, 83, 94), QColor(30, 32, 37)));
        p.drawRoundedRect(body, 1.2, 1.2);
        p.setBrush(QColor(20, 60, 80));
        p.setPen(QPen(Cyan, 0.6));
        p.drawRect(QRectF(2.0, 5.5, 6.5, 3.0));
        p.setPen(QPen(Cyan.lighter(130), 0.6));
        p.drawLine(QPointF(2.8, 7.0), QPointF(6.5, 7.0));
        for (int n = 0; n < 2; ++n) {
            const QPointF c(10.8 + n * 2.8, 7.0);
            p.setPen(QPen(QColor(10, 10, 12), 0.6));
            p.setBrush(QColor(190, 194, 200));
            p.drawEllipse(c, 1.2, 1.2);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Amber);
        p.drawEllipse(QPointF(2.6, 10.8), 0.7, 0.7);
        p.setBrush(Green);
        p.drawEllipse(QPointF(4.6, 10.8), 0.7, 0.7);
    });
}

} // namespace WidgetImages
