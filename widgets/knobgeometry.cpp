/*
 * Converts between a knob's value, its angle, mouse movement and image rows with plain arithmetic
 * that touches no widget. CircularDrag holds the state of one gesture: start() fixes the centre
 * and the first angle, then trace() moves the angle by the sweep since the previous pointer
 * position. Angles run clockwise on a screen whose y grows downward, which explains the minus
 * signs before cosines and dy.
 */
#include "widgets/knobgeometry.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace KnobGeometry {

namespace {

const double Pi = std::acos(-1.0);
constexpr double FarDistance = 999.9;
constexpr double IntersectionTolerance = 1e-6;
// Ranges wider than this scale a vertical move.
constexpr long long VerticalScaleRange = 128;

int clampToInt(long long value, int lowest, int highest)
{
    return static_cast<int>(std::clamp<long long>(value, lowest, highest));
}

double cross(const QPointF& origin, const QPointF& a, const QPointF& b)
{
    // Negative means b lies clockwise of a around origin: origin (0,0), a (0,-1) and b (1,0) give
    // -1.
    return (origin.x() - a.x()) * (b.y() - a.y()) - (b.x() - a.x()) * (origin.y() - a.y());
}

} // namespace

double degreesToRadians(double degrees) { return degrees * Pi * (1.0 / 180.0); }
double radiansToDegrees(double radians) { return radians * 180.0 / Pi; }

double angleOfValue(int value, int minValue, int maxValue)
{
    const double range = static_cast<double>(maxValue) - minValue;
    if (range <= 0)
        return TravelStartDegrees;
    return (static_cast<double>(value) - minValue) * 270.0 / range + TravelStartDegrees;
}

int valueOfAngle(double degrees, int minValue, int maxValue)
{
    const double range = static_cast<double>(maxValue) - minValue;
    // Adding 0.5 before truncating rounds: 0 degrees in 0..100 gives 50.5, so 50. An empty range
    // gives offset 0 and thus minValue.
    const double offset = std::trunc(range * (degrees + 135.0) * (1.0 / 270.0) + 0.5);
    return clampToInt(static_cast<long long>(offset) + minValue, minValue, maxValue);
}

bool segmentsIntersect(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4, QPointF* crossing)
{
    const double dy12 = p1.y() - p2.y(), dx21 = p2.x() - p1.x();
    const double dy34 = p3.y() - p4.y(), dx43 = p4.x() - p3.x();
    const double t1 = (p1.x() - p3.x()) * dy34 + (p1.y() - p3.y()) * dx43;
    const double t2 = (p2.x() - p3.x()) * dy34 + (p2.y() - p3.y()) * dx43;
    const double u1 = (p3.x() - p1.x()) * dy12 + (p3.y() - p1.y()) * dx21;
    const double u2 = (p4.x() - p1.x()) * dy12 + (p4.y() - p1.y()) * dx21;
    // t1 and t2 tell the sides of p1 and p2 against line p3-p4, u1 and u2 those of p3 and p4
    // against p1-p2. A clearly positive product puts both ends on one side; the tolerance lets a
    // touching end count.
    if (u1 * u2 > IntersectionTolerance || t1 * t2 > IntersectionTolerance)
        return false;
    if (t1 == t2)
        return false; // parallel and touching: no single crossing point
    // Sides 3 and -1 give t = 0.75, three quarters of the way from p1 to p2.
    const double t = t1 / (t1 - t2);
    if (crossing)
        *crossing = QPointF(p1.x() + dx21 * t, p1.y() + (p2.y() - p1.y()) * t);
    return true;
}

void CircularDrag::start(const QPointF& centre, double currentDegrees, const QPointF& press)
{
    centre_ = centre;
    current_ = degreesToRadians(currentDegrees);
    last_ = press;
    setRay();
}

void CircularDrag::setRay() { ray_ = centre_ + QPointF(std::sin(current_), -std::cos(current_)); }

double CircularDrag::trace(const QPointF& pointer)
{
    const double minAngle = degreesToRadians(TravelStartDegrees);
    const double maxAngle = degreesToRadians(TravelEndDegrees);
    const double crossL = cross(centre_, last_, pointer);
    const double crossR = cross(centre_, ray_, pointer);
    double d = std::fabs(std::atan2(pointer.y() - centre_.y(), pointer.x() - centre_.x())
                         - std::atan2(last_.y() - centre_.y(), last_.x() - centre_.x()));
    // atan2 jumps by a full turn left of the centre: 170 and -170 degrees differ by 340, which
    // becomes 20.
    if (d >= Pi)
        d = 2 * Pi - d;

    // Opposite signs mean the pointer moves one way while lying on the other side of the knob's
    // ray, as when it returns from beyond a stop. The angle holds meanwhile.
    if (crossL * crossR < 0) {
        const double stop = crossL < 0 ? maxAngle : minAngle;
        // This point lies opposite the stop; a move across that line leaves last_ at the crossing,
        // and the next sweep is measured from there.
        const QPointF far(centre_.x() - FarDistance * std::sin(stop), centre_.y() + FarDistance * std::cos(stop));
        QPointF crossing;
        last_ = segmentsIntersect(centre_, far, last_, pointer, &crossing) ? crossing : pointer;
        return currentDegrees();
    }
    last_ = pointer;
    if (d > 3 * Pi / 4)
        return currentDegrees();
    current_ = crossL < 0 ? std::min(current_ + d, maxAngle) : std::max(current_ - d, minAngle);
    setRay();
    return currentDegrees();
}

int verticalDragValue(int value, int dx, int dy, int minValue, int maxValue)
{
    long long delta = static_cast<long long>(dx) - dy;
    const long long range = static_cast<long long>(maxValue) - minValue;
    // Range 1280 and 5 pixels up give 1280 * 5 / 128 = 50. Up to 128, one pixel is one value.
    if (range > VerticalScaleRange)
        delta = range * delta / VerticalScaleRange;
    return clampToInt(value + delta, minValue, maxValue);
}

int sampleRateStep(int value, int sampleRate, int steps)
{
    if (sampleRate <= 0)
        return value;
    const long long divisor = static_cast<long long>(-10.0 * sampleRate);
    // The divisor is negative, so the subtraction adds half a unit to a positive value. At rate
    // 48000, 7300 gives (50 + 152) / 100 = 2 units; one step up then gives 3 * 4800 = 14400.
    const long long units = (50 - (static_cast<long long>(value) * 10000) / divisor) / 100;
    const long long next = static_cast<long long>(sampleRate * 1000.0) * (units + steps) / 10000;
    return clampToInt(next, INT_MIN, INT_MAX);
}

int imageRowOfValue(int value, int minValue, int maxValue, int nSubImages, int disabledImageIndex, bool inverted)
{
    const int valueRows = nSubImages - (disabledImageIndex >= 0 ? 1 : 0);
    if (valueRows < 1)
        return -1;
    const long long range = static_cast<long long>(maxValue) - minValue;
    const float position = static_cast<float>(static_cast<long long>(value) - minValue);
    // Each row stands for an equal share of the range, not a whole number of values, so the
    // middle value shows the middle row and only the end of the range the last one.
    const double row = range > 0 ? position / (static_cast<double>(range) / valueRows) : 0.0;
    // In 0..127 with three value rows, 64 gives 1.51 and row 1, while 127 gives 3 and is clamped
    // to row 2.
    const int r = static_cast<int>(std::clamp<double>(std::trunc(row), 0, valueRows - 1));
    const int firstValueRow = disabledImageIndex == 0 ? 1 : 0;
    return firstValueRow + (inverted ? valueRows - 1 - r : r);
}

} // namespace KnobGeometry
