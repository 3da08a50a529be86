#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Turns the RTF of the program's notice files into HTML for a rich-text view: groups,
// the font and colour tables, \b \i \ul, \fs, \cf, \par \line \tab, \'hh (cp1252) and
// \u. Destinations the view cannot use (pictures, styles, document info) are skipped.
QString rtf_to_html(const QByteArray& rtf);

// A rich-text view needs time that grows with the square of the length of a word it has
// to break, minutes for a word of a megabyte. Text for a view gets an invisible break
// opportunity (zero-width space) after every so many characters without a blank.
constexpr int max_unbroken_run = 1000;
constexpr char16_t zero_width_space = 0x200B;
QString with_break_opportunities(const QString& text);

// True when the data starts as an RTF document does.
bool looks_like_rtf(const QByteArray& data);

} // namespace platform
