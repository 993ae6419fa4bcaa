/*
 * Writes a number into a printf-style pattern without handing the whole pattern to printf. The
 * pattern is scanned character by character; the first conversion that parses is cut out and
 * formatted alone, so stray or unsupported conversions never reach asprintf and cannot read
 * arguments that were not passed. With 2.5, "%.1f dB %d" gives "2.5 dB %d".
 */
#include "utilities/numberformat.h"

#include <cmath>
#include <limits>

namespace NS_Utilities {

namespace {

// Width and precision are capped so that no pattern can ask for a huge text.
constexpr int MaxFieldDigits = 2;

struct Conversion {
    int length = 0; // characters from the '%' up to and including the kind
    char kind = 0;
};

// The conversion that starts at pattern[at] == '%', or one of length 0.
Conversion parseConversion(const QString& pattern, int at)
{
    int i = at + 1;
    while (i < pattern.size() && QStringLiteral("-+ #0").contains(pattern[i]))
        ++i;
    for (int digits = 0; i < pattern.size() && pattern[i].isDigit(); ++i)
        if (++digits > MaxFieldDigits)
            return {};
    if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
        ++i;
        for (int digits = 0; i < pattern.size() && pattern[i].isDigit(); ++i)
            if (++digits > MaxFieldDigits)
                return {};
    }
    if (i >= pattern.size())
        return {};
    const char kind = pattern[i].toLatin1();
    if (!QByteArray("fFeEgGdi").contains(kind))
        return {};
    // For "%5.1f" starting at 0, i stops on the f at 4, so the length is 5.
    return {i - at + 1, kind};
}

int toIntSaturated(double value)
{
    // Converting NaN or a value outside the range of int is undefined, so those are answered
    // before the cast, which drops the fraction: -2.7 becomes -2.
    if (std::isnan(value))
        return 0;
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QString applyConversion(const QString& spec, char kind, double value)
{
    const QByteArray format = spec.toLatin1();
    // The integer kinds read an int from the variable arguments; passing the double there would be
    // undefined.
    if (kind == 'd' || kind == 'i')
        return QString::asprintf(format.constData(), toIntSaturated(value));
    return QString::asprintf(format.constData(), value);
}

} // namespace

QString formatNumber(const QString& pattern, double value)
{
    QString out;
    bool converted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // Once a value has been written, the empty Conversion makes each later '%' plain text.
        const Conversion conversion = converted ? Conversion() : parseConversion(pattern, i);
        if (conversion.length == 0) {
            out += pattern[i];
            continue;
        }
        out += applyConversion(pattern.mid(i, conversion.length), conversion.kind, value);
        converted = true;
        // One less than the length, since the loop's own ++i steps over the last character.
        i += conversion.length - 1;
    }
    return out;
}

} // namespace NS_Utilities
