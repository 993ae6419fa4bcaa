#pragma once
// The knob's arithmetic: angles of values and values of angles over the 270-degree
// travel, the circular drag with its stops, the vertical drag, sample-rate stepping and
// the image row of a value. Wide and floating arithmetic keeps sentinel ranges and ranges
// narrower than the image count free of overflow and division by zero.
#include "rack_xdk21_widgets_export.h"

#include <QPointF>

namespace KnobGeometry {

constexpr double TravelStartDegrees = -135.0;
constexpr double TravelEndDegrees = 135.0;

RACK_XDK21_WIDGETS_EXPORT double degreesToRadians(double degrees);
RACK_XDK21_WIDGETS_EXPORT double radiansToDegrees(double radians);
// Degrees of a value, clockwise from 12 o'clock; the start of the travel for an empty range.
RACK_XDK21_WIDGETS_EXPORT double angleOfValue(int value, int minValue, int maxValue);
// The value of an angle, rounded half up and kept within the range.
RACK_XDK21_WIDGETS_EXPORT int valueOfAngle(double degrees, int minValue, int maxValue);

// Where segments p1-p2 and p3-p4 cross; false when they do not.
RACK_XDK21_WIDGETS_EXPORT bool segmentsIntersect(const QPointF& p1, const QPointF& p2, const QPointF& p3,
                                                 const QPointF& p4, QPointF* crossing);

// The circular drag: follows the pointer's sweep around the centre, holds at the stops,
// and ignores jumps of more than 135 degrees.
class RACK_XDK21_WIDGETS_EXPORT CircularDrag {
public:
    void start(const QPointF& centre, double currentDegrees, const QPointF& press);
    // Traces a pointer position; answers the knob's angle in degrees.
    double trace(const QPointF& pointer);
    double currentDegrees() const { return radiansToDegrees(current_); }

private:
    void setRay();

    QPointF centre_;
    QPointF last_;
    QPointF ray_;
    double current_ = 0.0;
};

// The value change of a vertical-mode move: right and up raise, scaled for wide ranges.
RACK_XDK21_WIDGETS_EXPORT int verticalDragValue(int value, int dx, int dy, int minValue, int maxValue);
// The value of a step in sample-rate units (a tenth of the rate), after rounding the value
// to the nearest such unit; the value itself when the rate is not positive.
RACK_XDK21_WIDGETS_EXPORT int sampleRateStep(int value, int sampleRate, int steps);
// The image row of a value: value rows after a disabled row 0, mirrored when inverted.
RACK_XDK21_WIDGETS_EXPORT int imageRowOfValue(int value, int minValue, int maxValue, int nSubImages,
                                              int disabledImageIndex, bool inverted);

} // namespace KnobGeometry
