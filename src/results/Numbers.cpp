/*
 * Formats numbers for display in the user's locale with no group separators, so values can also be
 * read back without grouping; the rounding used for fixed decimals sits in rounded().
 */
#include "results/Numbers.h"

#include <cmath>

namespace results {

QLocale number_locale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QString general_number(double value, const QLocale& locale) {
    return locale.toString(value, 'g', 15);
}

// The tiny factor lifts a product that binary storage leaves just under a half, such as 2.345 ×
// 100 = 234.4999…, past 234.5, so std::round gives 235 and the result is 2.35.
double rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Round the decimal value as written (2.345 is 2.35), halves away from zero.
    return std::round(value * scale * (1 + 1e-12)) / scale;
}

QString fixed_number(double value, int decimals, const QLocale& locale) {
    return locale.toString(rounded(value, decimals), 'f', decimals);
}

QString seconds_text(qint64 milliseconds, const QLocale& locale) {
    return general_number(double(milliseconds) / 1000.0, locale);
}

} // namespace results
