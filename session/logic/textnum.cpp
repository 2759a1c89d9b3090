/*
 * Reads numbers from text by hand rather than through a locale, so "1.5" reads the same
 * everywhere. tryLeadingNumber does the parsing, leadingNumber turns "no number" into 0, and
 * roundHalfEven turns the result into a clamped int.
 */
#include "session/logic/textnum.h"

#include <cmath>
#include <limits>

namespace textnum {

double leadingNumber(QStringView text)
{
    return tryLeadingNumber(text).value_or(0);
}

std::optional<double> tryLeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces and tabs are skipped; a line break before the number makes the text read as no
    // number.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double value = 0;
    bool any = false;
    while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        any = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        double scale = 0.1;
        while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            value += (text[i].unicode() - u'0') * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    // A sign or point without a digit is no number: "-" and "." give nothing, while "-.5" gives
    // -0.5.
    if (!any)
        return std::nullopt;
    return negative ? -value : value;
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

int roundHalfEven(double value)
{
    // NaN has no nearest integer and becomes 0.
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    // The clamping comes before the cast, because converting an out-of-range double to int is
    // undefined.
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace textnum
