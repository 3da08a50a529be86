#pragma once

#include <QLocale>
#include <QString>

// Numbers as users see them: the user's decimal separator, no grouping.
namespace results {

QLocale number_locale();
// Shortest general form, up to 15 significant digits: 1.453, 0.8, 2.
QString general_number(double value, const QLocale& locale = number_locale());
// A fixed number of decimals, halves away from zero: "0.00", "0.0".
QString fixed_number(double value, int decimals, const QLocale& locale = number_locale());
// Seconds from whole milliseconds, in the general form.
QString seconds_text(qint64 milliseconds, const QLocale& locale = number_locale());
// The value a fixed number of decimals shows: 2.345 to two decimals is 2.35.
double rounded(double value, int decimals);

} // namespace results
