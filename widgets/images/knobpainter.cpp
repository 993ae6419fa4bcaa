// Knob strips: a metal cap with a pointer inside a lit value ring.
#include "widgets/images/painters.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace WidgetImages {

namespace {

// The value arc covers 270 degrees about the top, from -135 to +135, which leaves a gap of 90
// degrees at the bottom.
constexpr double TravelDegrees = 270.0;
constexpr double StartDegrees = -135.0;
const QColor RingTrack(38, 42, 50);
const QColor RingLit(40, 215, 255);

// Qt counts arcs from 3 o'clock anticlockwise; knob angles run clockwise from 12 o'clock.
void drawArc(QPainter& painter, const QRectF& box, double fromDegrees, double toDegrees)
{
    // QPainter::drawArc takes sixteenths of a degree, and a negative span runs clockwise. The
    // whole track from -135 to +135 gives start 225 and span -270, passed as 3600 and -4320.
    const double start = 90.0 - fromDegrees;
    const double span = -(toDegrees - fromDegrees);
    painter.drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

QPointF onCircle(const QPointF& centre, double radius, double degrees)
{
    // acos(-1) is pi. Sine for x and minus cosine for y put 0 degrees at the top, because y grows
    // downwards: 90 degrees lands at centre.x + radius, level with the centre.
    const double a = degrees * std::acos(-1.0) / 180.0;
    return QPointF(centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a));
}

void drawRing(QPainter& painter, const QPointF& centre, double radius, double valueDegrees, bool centred)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.setPen(QPen(RingTrack, 2.0, Qt::SolidLine, Qt::FlatCap));
    drawArc(painter, box, StartDegrees, StartDegrees + TravelDegrees);
    const double from = centred ? 0.0 : StartDegrees;
    // A value within half a degree of the arc's origin leaves the dark track alone, as at the
    // minimum, or at the top of a centred knob.
    if (std::abs(valueDegrees - from) < 0.5)
        return;
    // The wide translucent stroke must come before the narrow opaque one, which would otherwise be
    // tinted by it.
    QColor glow = RingLit;
    glow.setAlpha(70);
    painter.setPen(QPen(glow, 3.4, Qt::SolidLine, Qt::FlatCap));
    // The ends are sorted because a centred value can lie left of the top: -60 is drawn from -60
    // to 0, +60 from 0 to +60.
    drawArc(painter, box, std::min(from, valueDegrees), std::max(from, valueDegrees));
    painter.setPen(QPen(RingLit, 1.6, Qt::SolidLine, Qt::FlatCap));
    drawArc(painter, box, std::min(from, valueDegrees), std::max(from, valueDegrees));
}

void drawCap(QPainter& painter, const QPointF& centre, double radius)
{
    // The gradient and its ellipse share one centre and radius, so the shadow has faded to nothing
    // exactly at the ellipse's edge.
    QRadialGradient shadow(centre + QPointF(0, radius * 0.18), radius * 1.12);
    shadow.setColorAt(0.75, QColor(0, 0, 0, 150));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(0, radius * 0.18), radius * 1.12, radius * 1.12);

    QLinearGradient rim(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    rim.setColorAt(0.0, QColor(200, 204, 212));
    rim.setColorAt(0.5, QColor(96, 100, 110));
    rim.setColorAt(1.0, QColor(28, 30, 36));
    painter.setBrush(rim);
    painter.drawEllipse(centre, radius, radius);

    // The face covers 84% of the radius; what stays visible of the larger disc is the rim.
    const double face = radius * 0.84;
    QRadialGradient metal(centre - QPointF(face * 0.35, face * 0.45), face * 1.5);
    metal.setColorAt(0.0, QColor(150, 155, 166));
    metal.setColorAt(0.45, QColor(78, 82, 92));
    metal.setColorAt(1.0, QColor(34, 36, 42));
    painter.setBrush(metal);
    painter.drawEllipse(centre, face, face);

    // Without clearing the brush, each ring below would fill its inside with the metal gradient
    // again.
    painter.setBrush(Qt::NoBrush);
    for (double r = face * 0.3; r < face; r += 1.5) {
        painter.setPen(QPen(QColor(255, 255, 255, 14), 0.6));
        painter.drawEllipse(centre, r, r);
    }
}

void drawPointer(QPainter& painter, const QPointF& centre, double radius, double degrees)
{
    // The pointer runs from 22% to 86% of the cap's radius, so its tip just crosses the edge of
    // the face at 84%.
    const QPointF inner = onCircle(centre, radius * 0.22, degrees);
    const QPointF outer = onCircle(centre, radius * 0.86, degrees);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(inner + QPointF(0.4, 0.6), outer + QPointF(0.4, 0.6));
    painter.setPen(QPen(QColor(250, 250, 244), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(inner, outer);
}

} // namespace

// The cells lie in one column, step 0 at the top, and step n starts at y = n * diameter.
QImage paintKnobStrip(int diameter, int steps, bool centred)
{
    QImage strip(diameter, diameter * steps, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = diameter / 2.0;
    for (int step = 0; step < steps; ++step) {
        // The first and last cells hit both ends exactly: five steps give -135, -67.5, 0, 67.5 and
        // 135. The max() keeps a single step from dividing by zero; it stays at -135.
        const double degrees = StartDegrees + TravelDegrees * step / std::max(1, steps - 1);
        const QPointF centre(half, step * diameter + half);
        drawRing(painter, centre, half - 1.5, degrees, centred);
        drawCap(painter, centre, half - 4.5);
        drawPointer(painter, centre, half - 4.5, degrees);
    }
    painter.end();
    return strip.convertToFormat(QImage::Format_ARGB32);
}

} // namespace WidgetImages
