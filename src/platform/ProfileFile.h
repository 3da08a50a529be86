#pragma once

#include "platform/FileOps.h"

#include <QByteArrayList>
#include <QString>

namespace platform {

// An INI ("profile") file: [section] headers and name=value lines. Sections and names
// match without regard to case, as the classic profile functions do. Lines the program
// does not change are written back byte for byte, whatever their encoding. Saving is
// complete or nothing: a temporary file beside it ("name.XXXXXX"), written, flushed and
// synced, then renamed over it; a temporary file left by a crash is removed unread.
class ProfileFile {
public:
    // A settings file is a few lines per test; anything larger is not one of ours, and
    // reading it whole would stall the program.
    static constexpr qint64 max_size = 1024 * 1024;

    explicit ProfileFile(QString path);

    // Why an existing file could not be read (it then reads as all defaults); empty when
    // it was read or does not exist.
    QString error() const { return m_error.error; }
    QString read_string(const QString& section, const QString& name, const QString& fallback) const;
    // Writes the value and saves the file at once. Fails with the reason when it could not
    // be saved, which leaves the file as it was, and always for an existing file that
    // could not be read, which is left untouched.
    Result write_string(const QString& section, const QString& name, const QString& value);

private:
    void load();
    void remove_leftovers() const;
    Result save() const;
    int find_section(const QString& section) const;
    int find_entry(int section_line, const QString& name) const;

    QString m_path;
    QByteArrayList m_lines; // without their line feeds
    Result m_error;     // of reading
};

} // namespace platform
