#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

class QFile;

// The program's file operations. Every read, write, copy, rename and trash passes the
// FileFaults seam first, so tests can make any one of them fail as a full disk would.
namespace platform {

// The code of a result for a path that names a pipe, a socket or a device. Only regular
// files are read: opening a pipe waits for a writer, forever if none comes.
constexpr int not_a_regular_file = -1;

// Opens a regular file for reading; a folder fails with EISDIR, anything else that is not
// a regular file with not_a_regular_file, without waiting.
Result open_regular_file(const QString& path, QFile& file);

// Reads at most `limit` bytes (all of the file when negative).
Result read_file(const QString& path, QByteArray& bytes, qint64 limit = -1);
// Replaces the file with `bytes`, or leaves it as it was (see FileReplacement).
Result write_file(const QString& path, const QByteArray& bytes);
// Never overwrites: fails when `destination` exists. A failed copy leaves no partial file.
Result copy_file(const QString& source, const QString& destination);
// Never replaces: fails when `destination` exists.
Result rename_path(const QString& from, const QString& to);

// Copies every file and sub-folder of `source_folder` into `destination_folder`, which
// is created when missing. Nothing is overwritten: a file whose name is taken at the
// destination is copied under a new name ("name (2).ext"). A link to a file is copied as
// the file (a broken one fails the copy); links to folders are skipped, so a link cannot
// pull a whole tree in nor loop. Stops at the first failure.
Result copy_folder(const QString& source_folder, const QString& destination_folder);

// The name a copy of `file_name` gets in `folder` when the name is taken there.
QString free_name_in(const QString& folder, const QString& file_name);

// A file written in parts and put in place whole, or not at all. The parts go to a
// temporary file beside it ("<name>.XXXXXX", six letters or digits); every write is
// checked, and only a complete file that is on the disk is renamed over the old one.
// Through a link the file it leads to is replaced, beside itself; the link stays. A file
// that replaces another keeps its mode. Dropped without commit(), the temporary goes.
// Qt's QSaveFile cannot serve: it renames a file whose last buffered write failed (a full
// disk) over the old one and reports success, leaving a cut file.
class FileReplacement {
public:
    explicit FileReplacement(QString path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    Result open();
    Result write(const QByteArray& bytes);
    Result commit();

private:
    Result fail(int code);

    QString m_path;
    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd = -1;
};

// Sends a file or a folder with its contents to the user's Trash (see Trash). Any failure
// is reported and leaves the item where it was.
Result recycle_file(const QString& path);

} // namespace platform
