/*
 * Holds an integer within an inclusive range and tells subclasses through virtual hooks when
 * range, value or steps change. The setters for one end go through setRange, and setValue stores
 * through directSetValue, so bounding happens in one place. previous_ keeps the value from before
 * the last store and decides whether valueChange runs.
 */
#include "utilities/rangecontrol.h"

#include <algorithm>
#include <cmath>

namespace NS_Utilities {

CRangeControl::CRangeControl() = default;

CRangeControl::CRangeControl(int minValue, int maxValue, int lineStep, int pageStep, int value)
    : min_(minValue)
    , max_(maxValue < minValue ? minValue : maxValue)
    , line_(lineStep)
    , page_(pageStep)
{
    // Stored directly, so no hook runs and prevValue() stays at -1.
    value_ = bound(value);
}

CRangeControl::~CRangeControl() = default;

int CRangeControl::bound(long long value) const
{
    if (value < min_)
        return min_;
    if (value > max_)
        return max_;
    return static_cast<int>(value);
}

int CRangeControl::boundReal(double value) const
{
    // Not a number compares false with both ends, so clamp would hand it on to a cast that is
    // undefined for it.
    if (std::isnan(value))
        return value_;
    return static_cast<int>(std::clamp(value, static_cast<double>(min_), static_cast<double>(max_)));
}

// A minimum above the maximum takes the maximum along: 120 on 0 to 99 gives 120 to 120.
void CRangeControl::setMinValue(int minValue) { setRange(minValue, max_ < minValue ? minValue : max_); }

void CRangeControl::setMaxValue(int maxValue) { setRange(min_ > maxValue ? maxValue : min_, maxValue); }

void CRangeControl::setRange(int minValue, int maxValue)
{
    if (maxValue < minValue)
        maxValue = minValue;
    if (minValue == min_ && maxValue == max_)
        return;
    min_ = minValue;
    max_ = maxValue;
    const int bounded = bound(value_);
    // value() still gives the old value inside this hook, and that may lie outside the new range.
    rangeChange();
    if (bounded != value_) {
        previous_ = value_;
        value_ = bounded;
        valueChange();
    }
}

void CRangeControl::setSteps(int lineStep, int pageStep)
{
    if (lineStep == line_ && pageStep == page_)
        return;
    line_ = lineStep < 0 ? -lineStep : lineStep;
    page_ = pageStep < 0 ? -pageStep : pageStep;
    stepChange();
}

void CRangeControl::setValue(int value)
{
    directSetValue(value);
    // With 99 held in 0 to 99, setting 150 stores 99 again, so valueChange does not run.
    if (previous_ != value_)
        valueChange();
}

void CRangeControl::directSetValue(int value)
{
    previous_ = value_;
    value_ = bound(value);
}

int CRangeControl::positionFromValue(int value, int span) const
{
    if (span <= 0 || value < min_ || max_ <= min_)
        return 0;
    if (value > max_)
        return span;
    const long long range = static_cast<long long>(max_) - min_;
    const long long offset = static_cast<long long>(value) - min_;
    // Rounded to nearest; long double holds the product of two 32-bit spans exactly.
    const long double exact = static_cast<long double>(offset) * span / range;
    // Value 50 in 0 to 99 over span 200 is 10000 / 99 = 101.01, so position 101.
    return static_cast<int>(exact + 0.5L);
}

int CRangeControl::valueFromPosition(int position, int span) const
{
    if (span <= 0 || position <= 0)
        return min_;
    if (position >= span)
        return max_;
    const long long range = static_cast<long long>(max_) - min_;
    const long double exact = static_cast<long double>(position) * range / span;
    // Position 101 of span 200 in 0 to 99 is 49.995, which rounds back to value 50.
    return bound(min_ + static_cast<long long>(exact + 0.5L));
}

void CRangeControl::valueChange() {}
void CRangeControl::rangeChange() {}
void CRangeControl::stepChange() {}

} // namespace NS_Utilities
