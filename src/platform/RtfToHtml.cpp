/*
 * Turns RTF into HTML in one pass over the bytes. Converter reads groups, control words and text,
 * keeping a stack of group states for formatting and destination, and writes paragraphs and styled
 * spans as it goes; the font and colour tables are collected first into the maps those spans refer
 * to. It counts lines and characters along the way, so rtf_to_html_within can stop once a limit is
 * passed, and it caps group depth, spans, numbers and font names so damaged input stays bounded.
 * with_break_opportunities gives plain text the same invisible break points.
 */
#include "platform/RtfToHtml.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// cp1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t cp1252_high[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Bytes 0x80..0x9F go through the table; any other byte becomes the code point of the same value.
QChar from_cp1252(int byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(cp1252_high[byte - 0x80]);
    return QChar(byte);
}

// RTF numbers are 16-bit in practice; longer digit runs only ever come from damaged or
// hostile files, so accumulation saturates instead of overflowing.
constexpr int max_parameter = 9'999'999;
// Deeper groups share the state of the deepest kept one, so a run of "{" costs no memory.
constexpr qsizetype max_group_depth = 100;
// Font names longer than this are cut: they are repeated in every span that uses them.
constexpr qsizetype max_font_name = 64;
constexpr int max_half_points = 3276; // 1638 pt, the largest size word processors offer
// A notice of a few pages changes format a few hundred times; a rich-text view needs
// seconds to lay out a paragraph of many thousands of formats.
constexpr int max_spans = 5000;
// A tab shows as this many blanks.
constexpr int tab_width = 4;

int clamped(int value, int low, int high) {
    return std::clamp(value, low, high);
}

// A font name as it may stand in a quoted CSS value: letters, digits, blanks and dashes.
QString safe_font_name(const QString& name) {
    // Keeps only letters, digits, blanks, dashes and underscores, so the name cannot end the
    // quoted CSS value or the style attribute; then trims and cuts it to max_font_name.
    QString safe;
    for (const QChar ch : name)
        if (ch.isLetterOrNumber() || ch == ' ' || ch == '-' || ch == '_')
            safe += ch;
    return safe.trimmed().left(max_font_name);
}

// The formatting one span shows; equality decides when a new span must start. The defaults are
// RTF's: 24 half-points is 12 pt, colour 0 is automatic and font -1 is none.
struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int half_points = 24;
    int colour = 0;
    int font = -1;
    bool operator==(const CharFormat&) const = default;
};

// Where the characters of the current group go: the page, one of the two tables, or nowhere.
enum class Destination { Text, FontTable, ColourTable, Skip };

struct GroupState {
    CharFormat format;
    Destination destination = Destination::Text;
    int unicode_skip = 1;
};

class Converter {
public:
    explicit Converter(const QByteArray& rtf, std::optional<TextExtent> limit = {})
        : m_in(rtf), m_limit(limit) {}

    // Empty when the text exceeds the limit.
    std::optional<QString> run() {
        // The limit is checked before each byte, so a file far past it stops early instead of
        // being converted whole.
        while (m_pos < m_in.size() && !over_limit()) {
            const char c = m_in[m_pos++];
            if (c == '{')
                open_group();
            else if (c == '}')
                close_group();
            else if (c == '\\')
                control();
            else if (c != '\r' && c != '\n')
                text(QChar::fromLatin1(c));
        }
        // Closes any open paragraph, which also counts its line, before the final limit check.
        close_paragraph();
        if (over_limit())
            return {};
        return QStringLiteral("<html><body>") + m_html + QStringLiteral("</body></html>");
    }

private:
    bool over_limit() const { return m_limit && m_extent.exceeds(*m_limit); }

    void open_group() {
        // Beyond max_group_depth only a counter rises; the matching "}" lowers it and keeps the
        // current state, so those groups share the deepest kept state.
        if (m_stack.size() < max_group_depth)
            m_stack.push_back(m_state);
        else
            ++m_excess_depth;
    }

    void close_group() {
        // A font entry that ends at its group's "}" without a ";" is still recorded.
        if (m_state.destination == Destination::FontTable && !m_pending.isEmpty())
            finish_font_entry();
        if (m_excess_depth > 0) {
            --m_excess_depth;
            return;
        }
        // An unmatched "}" is ignored.
        if (m_stack.isEmpty())
            return;
        m_state = m_stack.takeLast();
    }

    void control() {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        // A backslash before a non-letter is a one-character control symbol, such as \{ or \'.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            symbol(c);
            return;
        }
        QByteArray word;
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_pos])))
            word += m_in[m_pos++];
        bool has_param = false;
        int param = 0;
        int sign = 1;
        // An optional minus and digits follow; digits saturate at max_parameter, so
        // "\fs99999999999" reads as 9999999 before any clamping.
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            sign = -1;
            ++m_pos;
        }
        while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
            has_param = true;
            param = std::min(max_parameter, param * 10 + (m_in[m_pos++] - '0'));
        }
        param *= sign;
        // A single blank ends the control word and belongs to it, so it is consumed and never
        // shown.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        keyword(word, has_param, param);
    }

    void symbol(char c) {
        switch (c) {
        case '\'': {
            // \'hh is one cp1252 byte in two hex digits; digits that do not parse give 0, which
            // text then drops as a control character.
            const int byte = m_in.mid(m_pos, 2).toInt(nullptr, 16);
            m_pos += 2;
            text(from_cp1252(byte));
            break;
        }
        case '*':
            // \* marks a destination whose group is skipped; restoring the state at its "}" ends
            // the skip.
            m_state.destination = Destination::Skip;
            break;
        case '~':
            text(QChar(0x00A0));
            break;
        case '\\':
        case '{':
        case '}':
            text(QChar::fromLatin1(c));
            break;
        // A backslash before a raw line break is a paragraph break.
        case '\n':
        case '\r':
            paragraph_break();
            break;
        default:
            break;
        }
    }

    void keyword(const QByteArray& w, bool has_param, int p) {
        CharFormat& f = m_state.format;
        // A toggle without a number, or with a non-zero number, switches on: \b and \b1 set bold,
        // \b0 clears it.
        const bool on = !has_param || p != 0;
        // Destination words come first; after them, inside the colour table every other control
        // word goes to colour_component, so the table never changes the format.
        if (w == "fonttbl")
            m_state.destination = Destination::FontTable;
        else if (w == "colortbl")
            m_state.destination = Destination::ColourTable;
        else if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" ||
                 w == "footer" || w == "object" || w == "listtable" || w == "listoverridetable")
            m_state.destination = Destination::Skip;
        else if (m_state.destination == Destination::ColourTable)
            colour_component(w, p);
        else if (w == "b")
            f.bold = on;
        else if (w == "i")
            f.italic = on;
        else if (w == "ul")
            f.underline = on;
        else if (w == "ulnone")
            f.underline = false;
        else if (w == "plain")
            f = CharFormat{};
        else if (w == "fs" && has_param)
            f.half_points = clamped(p, 1, max_half_points);
        else if (w == "cf")
            f.colour = p;
        else if (w == "f") {
            // In the font table \fN numbers the entry whose name follows; elsewhere it selects
            // font N for the text.
            if (m_state.destination == Destination::FontTable)
                m_font_number = p;
            else
                f.font = p;
        } else if (w == "par")
            paragraph_break();
        else if (w == "line")
            line_break();
        else if (w == "tab")
            text(QChar('\t'));
        else if (w == "uc")
            m_state.unicode_skip = clamped(p, 0, 4);
        else if (w == "u")
            unicode(p);
        else if (w == "emdash")
            text(QChar(0x2014));
        else if (w == "endash")
            text(QChar(0x2013));
        else if (w == "bullet")
            text(QChar(0x2022));
        else if (w == "lquote")
            text(QChar(0x2018));
        else if (w == "rquote")
            text(QChar(0x2019));
        else if (w == "ldblquote")
            text(QChar(0x201C));
        else if (w == "rdblquote")
            text(QChar(0x201D));
    }

    void unicode(int p) {
        p = clamped(p, -32768, 65535);
        text(QChar(char16_t(p < 0 ? p + 65536 : p)));
        // The fallback characters that follow stand for the same character.
        for (int skip = m_state.unicode_skip; skip > 0 && m_pos < m_in.size(); --skip) {
            // A \'hh escape counts as one fallback character four bytes long; a brace ends the
            // skipping early and is left for the main loop.
            if (m_in[m_pos] == '\\' && m_pos + 1 < m_in.size() && m_in[m_pos + 1] == '\'')
                m_pos += 4;
            else if (m_in[m_pos] == '{' || m_in[m_pos] == '}')
                break;
            else
                ++m_pos;
        }
    }

    void colour_component(const QByteArray& w, int p) {
        if (w == "red")
            m_colour_red = clamped(p, 0, 255);
        else if (w == "green")
            m_colour_green = clamped(p, 0, 255);
        else if (w == "blue")
            m_colour_blue = clamped(p, 0, 255);
    }

    // Sends a character to its destination: the tables collect names and colours, Skip drops it,
    // and only Text reaches the HTML.
    void text(QChar ch) {
        switch (m_state.destination) {
        case Destination::Skip:
            return;
        case Destination::ColourTable:
            if (ch == ';') {
                // Each ";" closes one colour as #rrggbb and resets the components, so an entry
                // with no components, such as the usual empty first one, becomes "#000000" and
                // keeps the numbering aligned.
                m_colours << QStringLiteral("#%1%2%3")
                                 .arg(m_colour_red, 2, 16, QChar('0'))
                                 .arg(m_colour_green, 2, 16, QChar('0'))
                                 .arg(m_colour_blue, 2, 16, QChar('0'));
                m_colour_red = m_colour_green = m_colour_blue = 0;
            }
            return;
        case Destination::FontTable:
            if (ch == ';')
                finish_font_entry();
            else if (m_pending.size() < max_font_name)
                m_pending += ch;
            return;
        case Destination::Text:
            break;
        }
        // Other control characters never reach the page; a tab is kept.
        if (ch.unicode() < 0x20 && ch != '\t')
            return;
        // Characters a rich-text document takes as breaks or frames: lines to count, or none.
        if (ch == QChar::ParagraphSeparator)
            return paragraph_break();
        if (ch == QChar::LineSeparator)
            return line_break();
        if (ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1)
            return;
        // Text opens a paragraph only when needed, so two breaks in a row leave paragraph_break to
        // write the empty line.
        open_paragraph();
        // Past the limit the text keeps its last formatting: however often a file switches
        // formats, the output stays linear in the input and the view can lay it out.
        if (!(m_state.format == m_open_format) && m_spans_left > 0) {
            close_span();
            open_span(m_state.format);
        }
        // Counts characters since the last blank; past max_unbroken_run a zero-width space lets
        // the view wrap a long word, and the count restarts at 1 for the current character.
        m_run = ch.isSpace() ? 0 : m_run + 1;
        if (m_run > max_unbroken_run) {
            m_html += QChar(zero_width_space);
            m_run = 1;
        }
        // A tab counts as tab_width characters toward the limit, the blanks it shows as.
        m_extent.characters += ch == '\t' ? tab_width : 1;
        if (ch == '<')
            m_html += QStringLiteral("&lt;");
        else if (ch == '>')
            m_html += QStringLiteral("&gt;");
        else if (ch == '&')
            m_html += QStringLiteral("&amp;");
        else if (ch == '"')
            m_html += QStringLiteral("&quot;");
        else if (ch == '\t') // breakable after it, as a tab is
            m_html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") + QChar(zero_width_space);
        else
            m_html += ch;
    }

    void finish_font_entry() {
        // A later entry with the same number replaces the earlier one.
        m_fonts[m_font_number] = safe_font_name(m_pending);
        m_pending.clear();
    }

    void open_span(const CharFormat& f) {
        QStringList style;
        if (f.bold)
            style << QStringLiteral("font-weight:bold");
        if (f.italic)
            style << QStringLiteral("font-style:italic");
        if (f.underline)
            style << QStringLiteral("text-decoration:underline");
        // Half-points become points: 24 gives 12pt, 25 gives 12.5pt.
        style << QStringLiteral("font-size:%1pt").arg(f.half_points / 2.0);
        // Colour 0 is the automatic colour.
        if (f.colour > 0 && f.colour < m_colours.size())
            style << QStringLiteral("color:") + m_colours[f.colour];
        // A font number missing from the table, such as the default -1, adds no family.
        if (m_fonts.contains(f.font))
            style << QStringLiteral("font-family:'%1'").arg(m_fonts.value(f.font));
        m_html += QStringLiteral("<span style=\"") + style.join(';') + QStringLiteral("\">");
        // Counts down with each span opened; at zero, text keeps writing into the current
        // formatting.
        --m_spans_left;
        m_open_format = f;
        m_span_open = true;
    }

    void close_span() {
        if (m_span_open)
            m_html += QStringLiteral("</span>");
        m_span_open = false;
        // Sizes are at least 1, so half_points -1 equals no real format and the next character
        // opens a fresh span.
        m_open_format = CharFormat{};
        m_open_format.half_points = -1;
    }

    void open_paragraph() {
        if (!m_paragraph_open) {
            m_html += QStringLiteral("<p style=\"margin:0\">");
            m_paragraph_open = true;
            // Marks the open format as none, so the paragraph's first character opens a span.
            m_open_format.half_points = -1;
        }
    }

    void close_paragraph() {
        close_span();
        if (m_paragraph_open) {
            m_html += QStringLiteral("</p>\n");
            ++m_extent.lines;
        }
        m_paragraph_open = false;
    }

    void paragraph_break() {
        if (m_state.destination != Destination::Text)
            return;
        if (!m_paragraph_open) {
            // With no paragraph open, the break writes one holding a single non-breaking space, so
            // an empty line still shows and counts as a line.
            m_html += QStringLiteral("<p style=\"margin:0\">&nbsp;</p>\n");
            ++m_extent.lines;
        }
        close_paragraph();
    }

    void line_break() {
        if (m_state.destination != Destination::Text)
            return;
        open_paragraph();
        m_html += QStringLiteral("<br>");
        // A <br> counts as a line as well, since it starts a new one in the view.
        ++m_extent.lines;
    }

    const QByteArray& m_in;
    const std::optional<TextExtent> m_limit;
    TextExtent m_extent;
    qsizetype m_pos = 0;
    GroupState m_state;
    QList<GroupState> m_stack;
    qsizetype m_excess_depth = 0;
    int m_spans_left = max_spans;
    int m_run = 0; // characters since the last blank
    QString m_html;
    QStringList m_colours;
    QMap<int, QString> m_fonts;
    QString m_pending;
    int m_font_number = 0;
    int m_colour_red = 0, m_colour_green = 0, m_colour_blue = 0;
    // Starts with half_points -1, so the first character of the text opens a span.
    CharFormat m_open_format{false, false, false, -1, 0, -1};
    bool m_span_open = false;
    bool m_paragraph_open = false;
};

} // namespace

QString with_break_opportunities(const QString& text) {
    QString result;
    // Reserves room for at most one inserted break per max_unbroken_run characters.
    result.reserve(text.size() + text.size() / max_unbroken_run);
    int run = 0;
    for (const QChar ch : text) {
        run = ch.isSpace() ? 0 : run + 1;
        if (run > max_unbroken_run) {
            result += QChar(zero_width_space);
            run = 1;
        }
        result += ch;
    }
    return result;
}

bool looks_like_rtf(const QByteArray& data) {
    // Leading whitespace is ignored; the RTF signature must come first after it.
    return data.trimmed().startsWith("{\\rtf");
}

QString rtf_to_html(const QByteArray& rtf) {
    // Without a limit, run never returns empty, so the value is always present.
    return *Converter(rtf).run();
}

std::optional<QString> rtf_to_html_within(const QByteArray& rtf, const TextExtent& limit) {
    // Empty when the converted text passes the limit.
    return Converter(rtf, limit).run();
}

} // namespace platform
