#pragma once

#include <QByteArray>
#include <QString>

// The program's file operations. Every read, write, copy, rename and trash passes the
// FileFaults seam first, so tests can make any one of them fail as a full disk would.
namespace platform {

// What a file operation did: an empty error means success; otherwise the error names the
// file and says what went wrong, and `code` is the system's error number when there is one.
struct FileResult {
    QString error;
    int code = 0;
    explicit operator bool() const { return error.isEmpty(); }
};

// Reads at most `limit` bytes (all of the file when negative).
FileResult read_file(const QString& path, QByteArray& bytes, qint64 limit = -1);
// Replaces the file through a temporary file and a rename: a reader never sees half a file.
FileResult write_file(const QString& path, const QByteArray& bytes);
// Never overwrites: fails when `destination` exists. A failed copy leaves no partial file.
FileResult copy_file(const QString& source, const QString& destination);
// Never replaces: fails when `destination` exists.
FileResult rename_path(const QString& from, const QString& to);

// Copies every file and sub-folder of `source_folder` into `destination_folder`, which
// is created when missing. Nothing is overwritten: a file whose name is taken at the
// destination is copied under a new name ("name (2).ext"). A link to a file is copied as
// the file (a broken one fails the copy); links to folders are skipped, so a link cannot
// pull a whole tree in nor loop. Stops at the first failure.
FileResult copy_folder(const QString& source_folder, const QString& destination_folder);

// The name a copy of `file_name` gets in `folder` when the name is taken there.
QString free_name_in(const QString& folder, const QString& file_name);

// Sends a file or a folder with its contents to the user's Trash. Counts as done only
// when the item really lies in a Trash folder afterwards; anything else is undone and
// reported as failure, so an item is never lost nor scattered elsewhere.
FileResult recycle_file(const QString& path);

} // namespace platform
