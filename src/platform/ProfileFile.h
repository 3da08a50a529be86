#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// An INI ("profile") file: [section] headers and name=value lines. Sections and names
// match without regard to case, as the classic profile functions do. Unknown lines are
// kept as they are. Saving is atomic (temporary file and rename).
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    QString read_string(const QString& section, const QString& name, const QString& fallback) const;
    // Writes the value and saves the file at once; false when it could not be saved.
    bool write_string(const QString& section, const QString& name, const QString& value);

private:
    void load();
    bool save() const;
    int find_section(const QString& section) const;
    int find_entry(int section_line, const QString& name) const;

    QString m_path;
    QStringList m_lines;
};

} // namespace platform
