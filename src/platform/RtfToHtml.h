#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Turns the RTF of the program's notice files into HTML for a rich-text view: groups,
// the font and colour tables, \b \i \ul, \fs, \cf, \par \line \tab, \'hh (cp1252) and
// \u. Destinations the view cannot use (pictures, styles, document info) are skipped.
QString rtf_to_html(const QByteArray& rtf);

// How much text a view lays out: its lines (paragraphs and line breaks) and characters.
struct TextExtent {
    qsizetype lines = 0;
    qsizetype characters = 0;
    bool exceeds(const TextExtent& limit) const {
        return lines > limit.lines || characters > limit.characters;
    }
};
// The same conversion, given up as soon as the text exceeds `limit`: empty then.
std::optional<QString> rtf_to_html_within(const QByteArray& rtf, const TextExtent& limit);

// A rich-text view needs time that grows with the square of the length of a word it has
// to break, minutes for a word of a megabyte. Text for a view gets an invisible break
// opportunity (zero-width space) after every so many characters without a blank.
constexpr int max_unbroken_run = 1000;
constexpr char16_t zero_width_space = 0x200B;
QString with_break_opportunities(const QString& text);

// True when the data starts as an RTF document does.
bool looks_like_rtf(const QByteArray& data);

} // namespace platform
