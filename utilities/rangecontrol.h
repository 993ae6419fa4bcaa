#pragma once
// A range with a value, line and page steps, and the conversion between values and pixel
// positions, with the old range control's rules: values are kept within the range, a
// range given upside down collapses to its minimum, and conversions round to nearest.
// Arithmetic is wide, so that sentinel ranges near the int limits neither overflow nor
// divide by zero.
#include "rack_xdk21_utilities_export.h"

namespace NS_Utilities {

class RACK_XDK21_UTILITIES_EXPORT CRangeControl {
public:
    CRangeControl();
    CRangeControl(int minValue, int maxValue, int lineStep, int pageStep, int value);
    virtual ~CRangeControl();

    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    int lineStep() const { return line_; }
    int pageStep() const { return page_; }
    int value() const { return value_; }
    int prevValue() const { return previous_; }

    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    void setRange(int minValue, int maxValue);
    void setSteps(int lineStep, int pageStep);
    void setLineStep(int lineStep) { setSteps(lineStep, page_); }
    void setPageStep(int pageStep) { setSteps(line_, pageStep); }
    // Kept within the range; valueChange runs when the value moved.
    void setValue(int value);
    // Sets the value without valueChange.
    void directSetValue(int value);
    void addLine() { setValue(bound(static_cast<long long>(value_) + line_)); }
    void subtractLine() { setValue(bound(static_cast<long long>(value_) - line_)); }
    void addPage() { setValue(bound(static_cast<long long>(value_) + page_)); }
    void subtractPage() { setValue(bound(static_cast<long long>(value_) - page_)); }

    int bound(long long value) const;
    // A real number as a value: kept within the range before it is truncated to an int, so
    // numbers beyond the ints give the nearest end; not a number gives the present value.
    int boundReal(double value) const;
    // Pixel position of a value within span pixels, and back; 0 and the minimum for an
    // empty range or span.
    int positionFromValue(int value, int span) const;
    int valueFromPosition(int position, int span) const;

protected:
    virtual void valueChange();
    virtual void rangeChange();
    virtual void stepChange();

private:
    int min_ = 0;
    int max_ = 99;
    int line_ = 1;
    int page_ = 10;
    int value_ = 0;
    int previous_ = -1;
};

} // namespace NS_Utilities
