/*
 * Checks the arithmetic behind the knob without a widget: values to angles and back, circular and
 * vertical drags, sample rate steps and the choice of an image row. Most tests run a table of
 * named rows, and the name is printed when a row fails. CircularDrag is the one piece with state:
 * start fixes the centre, the knob angle and the pointer, and each trace builds on the moves
 * before it. The other functions depend on their arguments alone.
 */
#include "widgets/knobgeometry.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace KnobGeometry {
namespace {

const QPointF Centre(100, 100);

// 0 degrees is straight up and angles grow clockwise: at(0) is (100, 50) and at(90) is (150, 100).
QPointF at(double degrees, double radius = 50)
{
    const double a = degreesToRadians(degrees);
    return Centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

TEST(KnobGeometry, ValuesAndAngles)
{
    EXPECT_DOUBLE_EQ(angleOfValue(0, 0, 100), -135);
    // The knob turns 270 degrees, from -135 to 135, so half the range gives -135 + 135 = 0.
    EXPECT_DOUBLE_EQ(angleOfValue(50, 0, 100), 0);
    EXPECT_DOUBLE_EQ(angleOfValue(100, 0, 100), 135);
    EXPECT_DOUBLE_EQ(angleOfValue(7, 7, 7), -135) << "an empty range stands at the start";
    EXPECT_EQ(valueOfAngle(0, 0, 127), 64) << "63.5 rounds half up";
    EXPECT_EQ(valueOfAngle(135, 0, 127), 127);
    EXPECT_EQ(valueOfAngle(-135, -64, 63), -64);
    // This range spans 2^32 - 2 values, more than an int can hold, so the difference can't be
    // taken in int.
    EXPECT_EQ(valueOfAngle(135, INT_MIN + 1, INT_MAX), INT_MAX) << "no overflow for the widest range";
    EXPECT_EQ(valueOfAngle(135, -559038801, 2125315823), 2125315823);
}

// One drag, move by move: the angle after each pointer position.
TEST(KnobGeometry, CircularDragFollowsTheSweepAndHoldsAtTheStops)
{
    // In the dead zone rows the knob is held at 135. In the row that ends at 115, returning to 140
    // changes nothing, and the next move, 20 degrees back to 120, gives 135 - 20 = 115. In the
    // last row the step from 10 to 160 is 150 degrees, over the limit of 135, so the angle stays
    // at 10.
    const struct {
        const char* name;
        double knob;     // knob angle at the press
        double press;    // pointer angle at the press
        std::vector<double> moves;
        std::vector<double> angles;
    } cases[] = {
        {"follows the sweep from the side", 0, 90, {120, 80}, {30, 30}},
        {"a press on the ray follows both ways", 0, 0, {20, -10}, {20, -10}},
        {"clockwise past the stop keeps the maximum", 100, 100, {130, 160, 180}, {130, 135, 135}},
        {"back in the dead zone changes nothing", 100, 100, {130, 160, 170, 150}, {130, 135, 135, 135}},
        {"follows again once past the ray", 100, 100, {130, 160, 140, 120}, {130, 135, 135, 115}},
        {"a sweep of more than 135 degrees is ignored", 0, 0, {10, 160}, {10, 10}},
    };
    for (const auto& c : cases) {
        // A drag remembers earlier moves, so each row needs its own.
        CircularDrag drag;
        drag.start(Centre, c.knob, at(c.press));
        for (size_t i = 0; i < c.moves.size(); ++i)
            EXPECT_NEAR(drag.trace(at(c.moves[i])), c.angles[i], 1e-6) << c.name << ", move " << i;
    }
}

TEST(KnobGeometry, SegmentIntersection)
{
    QPointF crossing;
    EXPECT_TRUE(segmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}, &crossing));
    EXPECT_DOUBLE_EQ(crossing.x(), 5);
    EXPECT_DOUBLE_EQ(crossing.y(), 5);
    EXPECT_FALSE(segmentsIntersect({0, 0}, {10, 0}, {0, 5}, {10, 5}, &crossing));
    // The endless lines meet at (3, 3), which is on the first segment but outside the second, so
    // this is no crossing.
    EXPECT_FALSE(segmentsIntersect({0, 0}, {4, 4}, {6, 0}, {10, -4}, &crossing));
}

TEST(KnobGeometry, VerticalDrag)
{
    // Right and up raise: 10 + 3 - 1 = 12, and 4 up gives 14. Results are held within min and max,
    // as 126 + 5 shows with 127.
    const struct {
        const char* name;
        int value, dx, dy, min, max, result;
    } cases[] = {
        {"3 right and 1 down over 0-127", 10, 3, 1, 0, 127, 12},
        {"the same over 0-1023 is scaled", 10, 3, 1, 0, 1023, 25},
        {"up raises", 10, 0, -4, 0, 127, 14},
        {"kept at the maximum", 126, 5, 0, 0, 127, 127},
        {"kept at the minimum", 1, -5, 0, 0, 127, 0},
        {"sentinel range does not overflow", 0, 1000, 0, INT_MIN + 1, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verticalDragValue(c.value, c.dx, c.dy, c.min, c.max), c.result) << c.name;
}

TEST(KnobGeometry, SampleRateSteps)
{
    // At a rate of 48000 the unit is 4800. 7000 / 4800 is 1.46, rounded to 1, plus one step makes
    // 2 units, 9600. Without a rate there is no unit, and the value comes back unchanged.
    const struct {
        const char* name;
        int value, rate, steps, result;
    } cases[] = {
        {"7000 rounds to one unit, plus one", 7000, 48000, 1, 9600},
        {"a page of ten units", 0, 48000, 10, 48000},
        {"down from a unit", 4800, 48000, -1, 0},
        {"no rate, no step", 7000, 0, 1, 7000},
        {"huge values do not overflow", INT_MAX, 48000, 1, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sampleRateStep(c.value, c.rate, c.steps), c.result) << c.name;
}

TEST(KnobGeometry, ImageRows)
{
    // The results agree with offset * value rows / range, rounded down and held at the last row.
    // Over 0-127 with 29 rows, 122 gives 27.86, so row 27, and 123 gives 28.09, so row 28. A
    // disabled row is not a value row: 5 rows with row 0 disabled leave rows 1 to 4, and if none
    // is left the result is -1.
    const struct {
        const char* name;
        int value, min, max, rows, disabled;
        bool inverted;
        int row;
    } cases[] = {
        {"0 after the disabled row", 0, 0, 100, 5, 0, false, 1},
        {"24 still the first value row", 24, 0, 100, 5, 0, false, 1},
        {"75 the last value row", 75, 0, 100, 5, 0, false, 4},
        {"100 the last value row", 100, 0, 100, 5, 0, false, 4},
        {"inverted 0", 0, 0, 100, 5, 0, true, 4},
        {"inverted 100", 100, 0, 100, 5, 0, true, 1},
        {"29 rows over 0-127", 127, 0, 127, 29, -1, false, 28},
        {"29 rows, middle", 64, 0, 127, 29, -1, false, 14},
        {"29 rows, the last starts near the end", 123, 0, 127, 29, -1, false, 28},
        {"29 rows, just below the last", 122, 0, 127, 29, -1, false, 27},
        {"range narrower than the rows", 2, 0, 3, 29, -1, false, 19},
        {"empty range", 5, 5, 5, 29, -1, false, 0},
        {"sentinel range", -559038801, -559038801, 2125315823, 29, -1, false, 0},
        {"sentinel maximum", 2125315823, -559038801, 2125315823, 29, -1, false, 28},
        {"no value rows", 0, 0, 127, 1, 0, false, -1},
        {"disabled row last", 127, 0, 127, 5, 4, false, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageRowOfValue(c.value, c.min, c.max, c.rows, c.disabled, c.inverted), c.row) << c.name;
}

} // namespace
} // namespace KnobGeometry
