#pragma once

#include <QByteArrayList>
#include <QString>

namespace platform {

// An INI ("profile") file: [section] headers and name=value lines. Sections and names
// match without regard to case, as the classic profile functions do. Lines the program
// does not change are written back byte for byte, whatever their encoding. Saving is
// atomic (temporary file and rename).
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    QString read_string(const QString& section, const QString& name, const QString& fallback) const;
    // Writes the value and saves the file at once; false when it could not be saved, and
    // always false for an existing file that could not be read, which is left untouched.
    bool write_string(const QString& section, const QString& name, const QString& value);

private:
    void load();
    bool save() const;
    int find_section(const QString& section) const;
    int find_entry(int section_line, const QString& name) const;

    QString m_path;
    QByteArrayList m_lines; // without their line feeds
    bool m_readable = true;
};

} // namespace platform
