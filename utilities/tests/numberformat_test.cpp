/*
 * Runs a printf-like number formatter over a table of patterns and compares the resulting text.
 * Only the first numeric conversion takes the value. What is not accepted as a conversion comes
 * out as literal text, and a doubled percent sign gives one.
 */
#include "utilities/numberformat.h"

#include <gtest/gtest.h>

namespace NS_Utilities {
namespace {

TEST(FormatNumber, OneNumericConversionAndLiteralText)
{
    const struct {
        const char* name;
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"one decimal", "%.1f", 12.5, "12.5"},
        {"two decimals", "%.2f", -3, "-3.00"},
        {"with a unit", "%0.1fdB", 12.5, "12.5dB"},
        {"width and precision", "%3.2f", 1.5, "1.50"},
        {"integer conversion takes the truncated value", "%d ms", 12.9, "12 ms"},
        {"literal percent", "%.0f%%", 50, "50%"},
        {"a lone percent stays", "100%", 1, "100%"},
        {"a second conversion is text", "%.1f/%.1f", 2, "2.0/%.1f"},
        {"a string conversion is text", "%s", 2, "%s"},
        {"an oversized width is text", "%999999f", 2, "%999999f"},
        {"no conversion", "dB", 3, "dB"},
        {"huge value into an integer", "%d", 1e30, "2147483647"},
    };
    // With an integer conversion 12.9 is cut to 12, and 1e30 is held at the largest 32-bit int,
    // 2147483647.
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(QString::fromLatin1(c.pattern), c.value), QString::fromLatin1(c.text)) << c.name;
}

} // namespace
} // namespace NS_Utilities
