/*
 * Reads an INI file once, on construction, into a list of raw byte lines and answers every read
 * and write by scanning that list. Headers and entry names are compared trimmed and
 * case-insensitively; values are decoded from UTF-8 only when read. Each write edits or inserts
 * one line and then saves the whole list, so changes made to the file by others since loading are
 * overwritten. A read failure recorded by load makes every later write fail.
 */
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace platform {

namespace {
QString text_of(const QByteArray& line) {
    return QString::fromUtf8(line).trimmed();
}

bool is_section_header(const QByteArray& line) {
    const QString t = text_of(line);
    return t.startsWith('[') && t.endsWith(']');
}

QString section_name(const QByteArray& line) {
    const QString t = text_of(line);
    // Drops the brackets and trims inside them: "[ Main ]" gives "Main".
    return t.mid(1, t.size() - 2).trimmed();
}

QString entry_name(const QByteArray& line) {
    const int eq = line.indexOf('=');
    // The name is the trimmed text before the first "="; a line without "=" gives an empty name.
    return eq < 0 ? QString() : text_of(line.left(eq));
}
} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {
    load();
}

// A temporary file of a save that never reached its rename: its content is unknown.
void ProfileFile::remove_leftovers() const {
    const QFileInfo info(m_path);
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir folder = info.dir();
    const QStringList names = folder.entryList({info.fileName() + QStringLiteral(".??????")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (suffix.match(name.mid(info.fileName().size())).hasMatch())
            QFile::remove(folder.filePath(name));
}

void ProfileFile::load() {
    remove_leftovers();
    QByteArray bytes;
    // Reading one byte more than max_size tells a file at the limit from a larger one.
    if (const Result read = read_file(m_path, bytes, max_size + 1); !read) {
        // A missing file reads as all defaults; one that exists but cannot be read must
        // not be replaced by the little this object knows.
        if (QFileInfo::exists(m_path))
            m_error = read;
        return;
    }
    if (bytes.size() > max_size) {
        m_error = {QDir::toNativeSeparators(m_path) +
                       QStringLiteral(": the file is larger than 1 MB, too large to be a "
                                      "settings file"),
                   EFBIG};
        return;
    }
    // Splitting on line feeds alone keeps any carriage return on its line, so CRLF lines are
    // written back as they were; the empty piece after a final line feed is dropped, and save adds
    // that line feed back.
    m_lines = bytes.split('\n');
    if (m_lines.last().isEmpty())
        m_lines.removeLast();
}

// The first matching header wins; a repeated section is never searched.
int ProfileFile::find_section(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (is_section_header(m_lines[i]) &&
            section_name(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ProfileFile::find_entry(int section_line, const QString& name) const {
    // The search stops at the next header, so names in other sections never match.
    for (int i = section_line + 1; i < m_lines.size() && !is_section_header(m_lines[i]); ++i)
        if (entry_name(m_lines[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ProfileFile::read_string(const QString& section, const QString& name,
                                 const QString& fallback) const {
    const int s = find_section(section);
    const int e = s < 0 ? -1 : find_entry(s, name);
    if (e < 0)
        return fallback;
    const QByteArray& line = m_lines[e];
    // Everything after the first "=" is the value, trimmed: "Name = a=b " gives "a=b".
    return text_of(line.mid(line.indexOf('=') + 1));
}

Result ProfileFile::write_string(const QString& section, const QString& name,
                                     const QString& value) {
    // Returns before any line changes, so an existing file that could not be read is never
    // overwritten.
    if (!m_error.error.isEmpty())
        return m_error;
    const QByteArray entry = (name + '=' + value).toUtf8();
    int s = find_section(section);
    if (s < 0) {
        // A new section goes at the end of the file, with the entry directly below its header;
        // both lines are written with a bare line feed.
        m_lines << ('[' + section + ']').toUtf8() << entry;
        return save();
    }
    const int e = find_entry(s, name);
    if (e >= 0) {
        QByteArray& line = m_lines[e];
        // The name as written and its "=" are kept and only the value is replaced; a CRLF line
        // keeps its carriage return.
        const bool crlf = line.endsWith('\r');
        line = line.left(line.indexOf('=') + 1) + value.toUtf8();
        if (crlf)
            line += '\r';
        return save();
    }
    // Walks to the next header or the end of the file, then backs off over blank lines, so a
    // section followed by a blank separator gets the entry before that blank line.
    int insert_at = s + 1;
    while (insert_at < m_lines.size() && !is_section_header(m_lines[insert_at]))
        ++insert_at;
    // Keep entries together: insert before trailing blank lines of the section.
    while (insert_at > s + 1 && text_of(m_lines[insert_at - 1]).isEmpty())
        --insert_at;
    m_lines.insert(insert_at, entry);
    return save();
}

Result ProfileFile::save() const {
    QByteArray bytes;
    for (const QByteArray& line : m_lines)
        bytes += line + '\n';
    return write_file(m_path, bytes);
}

} // namespace platform
