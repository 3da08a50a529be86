#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Turns the RTF of the program's notice files into HTML for a rich-text view: groups,
// the font and colour tables, \b \i \ul, \fs, \cf, \par \line \tab, \'hh (cp1252) and
// \u. Destinations the view cannot use (pictures, styles, document info) are skipped.
QString rtf_to_html(const QByteArray& rtf);

// True when the data starts as an RTF document does.
bool looks_like_rtf(const QByteArray& data);

} // namespace platform
