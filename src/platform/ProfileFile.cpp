#include "platform/ProfileFile.h"

#include "platform/TextFile.h"

namespace platform {

namespace {
bool is_section_header(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith('[') && t.endsWith(']');
}

QString section_name(const QString& line) {
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

QString entry_name(const QString& line) {
    const int eq = line.indexOf('=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}
} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {
    load();
}

void ProfileFile::load() {
    m_lines = read_lines(m_path);
}

int ProfileFile::find_section(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (is_section_header(m_lines[i]) &&
            section_name(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ProfileFile::find_entry(int section_line, const QString& name) const {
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
    const QString& line = m_lines[e];
    return line.mid(line.indexOf('=') + 1).trimmed();
}

bool ProfileFile::write_string(const QString& section, const QString& name, const QString& value) {
    const QString entry = name + '=' + value;
    int s = find_section(section);
    if (s < 0) {
        m_lines << '[' + section + ']' << entry;
        return save();
    }
    const int e = find_entry(s, name);
    if (e >= 0) {
        m_lines[e] = entry_name(m_lines[e]) + '=' + value;
        return save();
    }
    int insert_at = s + 1;
    while (insert_at < m_lines.size() && !is_section_header(m_lines[insert_at]))
        ++insert_at;
    // Keep entries together: insert before trailing blank lines of the section.
    while (insert_at > s + 1 && m_lines[insert_at - 1].trimmed().isEmpty())
        --insert_at;
    m_lines.insert(insert_at, entry);
    return save();
}

bool ProfileFile::save() const {
    return write_lines(m_path, m_lines);
}

} // namespace platform
