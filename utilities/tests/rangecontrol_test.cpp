/*
 * Tests the arithmetic of a bounded integer: clamping, paging, bounding of real numbers, and
 * conversion between a value and a position along a span. A subclass counts the change
 * notifications, so a real change can be told from a call that alters nothing. Several cases sit
 * at the limits of int, where a plain sum or difference would overflow.
 */
#include "utilities/rangecontrol.h"

#include <climits>
#include <limits>

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

struct Recording : CRangeControl {
    using CRangeControl::CRangeControl;
    int valueChanges = 0;
    int rangeChanges = 0;
    // Calls made from the base constructor do not reach these overrides, so both counts are 0
    // after construction.
    void valueChange() override { ++valueChanges; }
    void rangeChange() override { ++rangeChanges; }
};

TEST(RangeControl, KeepsTheValueWithinTheRange)
{
    Recording range(0, 127, 1, 10, 64);
    range.setValue(200);
    EXPECT_EQ(range.value(), 127);
    range.setValue(127);
    EXPECT_EQ(range.valueChanges, 1) << "an unchanged value reports nothing";
    // Lowering the maximum to 100 pulls the value down from 127, so this call reports a range
    // change and a value change.
    range.setRange(0, 100);
    EXPECT_EQ(range.value(), 100);
    EXPECT_EQ(range.rangeChanges, 1);
    EXPECT_EQ(range.valueChanges, 2);
    range.setRange(50, 10);
    EXPECT_EQ(range.minValue(), 50);
    EXPECT_EQ(range.maxValue(), 50) << "an upside-down range collapses to its minimum";
}

TEST(RangeControl, StepsNeverOverflow)
{
    // The page is 1000, so adding it to INT_MAX - 5 or taking it from INT_MIN + 3 would leave the
    // range of int.
    Recording range(INT_MIN + 1, INT_MAX, 1, 1000, INT_MAX - 5);
    range.addPage();
    EXPECT_EQ(range.value(), INT_MAX);
    range.setValue(INT_MIN + 3);
    range.subtractPage();
    EXPECT_EQ(range.value(), INT_MIN + 1);
}

TEST(RangeControl, RealNumbersAreKeptWithinTheRangeBeforeTheCast)
{
    const Recording range(-10, 127, 1, 10, 64);
    // Casting a double that int cannot hold is undefined, so the bounds come first. NaN compares
    // false with both bounds and needs a case of its own.
    const struct {
        const char* name;
        double number;
        int value;
    } cases[] = {
        {"beyond the ints", 1e12, 127},
        {"below the ints", -1e12, -10},
        {"an infinity", std::numeric_limits<double>::infinity(), 127},
        {"a negative infinity", -std::numeric_limits<double>::infinity(), -10},
        {"not a number gives the present value", std::numeric_limits<double>::quiet_NaN(), 64},
        {"truncated towards zero", 5.9, 5},
        {"negative, truncated towards zero", -5.9, -5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range.boundReal(c.number), c.value) << c.name;
}

TEST(RangeControl, ConversionsRoundToNearest)
{
    // The position is (value - min) * span / (max - min), rounded: 128 * 331 / 255 = 166.1 gives
    // 166. The first sentinel range is 2684354624 wide, more than an int holds.
    const struct {
        const char* name;
        int min, max, value, span, position;
    } cases[] = {
        {"half way", 0, 255, 128, 331, 166},
        {"top", 0, 255, 255, 331, 331},
        {"bottom", 0, 255, 0, 331, 0},
        {"small range, long travel", 0, 3, 1, 100, 33},
        {"1024 steps over 112 pixels", 0, 1023, 512, 112, 56},
        {"sentinel range", -559038801, 2125315823, 2125315823, 200, 200},
        {"sentinel range middle", INT_MIN + 1, INT_MAX, 0, 100, 50},
        {"empty range", 5, 5, 5, 100, 0},
        {"no span", 0, 10, 5, 0, 0},
    };
    for (const auto& c : cases) {
        Recording range(c.min, c.max, 1, 10, c.min);
        EXPECT_EQ(range.positionFromValue(c.value, c.span), c.position) << c.name;
    }
    Recording range(0, 1023, 1, 10, 0);
    // 56 * 1023 / 112 = 511.5, which rounds up to 512.
    EXPECT_EQ(range.valueFromPosition(56, 112), 512);
    EXPECT_EQ(range.valueFromPosition(-4, 112), 0);
    EXPECT_EQ(range.valueFromPosition(500, 112), 1023);
    EXPECT_EQ(range.valueFromPosition(3, 0), 0);
    // There are about nine values to a position, so each position survives the round trip. A value
    // need not: 511 gives position 56, which gives 512.
    for (int p = 0; p <= 112; ++p)
        EXPECT_EQ(range.positionFromValue(range.valueFromPosition(p, 112), 112), p);
}

} // namespace
} // namespace NS_Utilities
