/*
 * Carries out the program's disk operations with POSIX calls and QFile, each first asking
 * FileFaults whether to go ahead and turning any failure into a Result that holds the native path
 * with the reason and, where known, the errno as its code. Reads go through open_regular_file, so
 * pipes and devices are refused without waiting. write_file drives FileReplacement through open,
 * write and commit in that order, each step only after the one before succeeded. copy_folder
 * recurses through copy_file and free_name_in, and recycle_file hands the item to Trash.
 */
#include "platform/FileOps.h"

#include "platform/FileFaults.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// The message is the native path, a colon and the reason; the code stays 0 when the reason comes
// from Qt rather than from errno.
Result failed(const QString& path, const QString& why, int code = 0) {
    return {QDir::toNativeSeparators(path) + QStringLiteral(": ") + why, code};
}

QString system_error(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Result failed_with(const QString& path, int code) {
    return failed(path, system_error(code), code);
}

// The errno a test armed, reported on the path exactly as a real system failure would be.
Result injected_failure(const QString& path) {
    return failed_with(path, FileFaults::failure_code());
}

// A name for the temporary file beside `path`: the name followed by six letters or digits.
QByteArray temporary_name(const QByteArray& path) {
    // sizeof counts the terminating null, so the bound below subtracts one and picks among the 62
    // letters and digits only.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// Created as a new file would be (the umask decides).
int create_temporary(const QByteArray& path, QByteArray& temporary) {
    // O_EXCL makes creation fail with EEXIST when the drawn name is taken, and another name is
    // drawn. Any other failure returns at once with errno from open. After 100 taken names the
    // call gives up with EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name(path);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// 0, or the system error that stopped the writing. A full disk first takes part of a
// write, then fails the rest.
int write_fully(int fd, const QByteArray& bytes) {
    // A short write advances by what was taken, and the loop retries the rest, so that retry
    // reports the error, for example ENOSPC. An EINTR with nothing written simply loops.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return errno;
        done += n > 0 ? n : 0;
    }
    return 0;
}

// The rename is on the disk only once the folder that holds it is.
void sync_folder_of(const QByteArray& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the folder is ignored, since the rename itself has already
    // succeeded.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Result write_all(QFile& out, QFile& in) {
    // Copies in 64 KiB chunks; a short write counts as failure with QFile's reason, and the final
    // flush pushes Qt's buffer out so a late disk error is still reported.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return failed(in.fileName(), in.errorString());
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return failed(out.fileName(), out.errorString());
    }
    if (!out.flush())
        return failed(out.fileName(), out.errorString());
    return {};
}
} // namespace

Result open_regular_file(const QString& path, QFile& file) {
    // Opened directly for the system's reason of a failure (missing is not unreadable),
    // and without waiting, so that a pipe is refused rather than waited on.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failed_with(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // If fstat failed, st stays zeroed, so an st_mode of 0 below means this saved errno is the
        // reason. It is saved before close, which may change errno.
        const int error = errno;
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return failed_with(path, EISDIR);
        return st.st_mode ? failed(path, QStringLiteral("not a regular file"), not_a_regular_file)
                          : failed_with(path, error);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With O_NONBLOCK just cleared, reads wait for data as usual; QFile takes the descriptor and
    // closes it itself, and only when it refuses is it closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(path, file.errorString());
    }
    return {};
}

Result read_file(const QString& path, QByteArray& bytes, qint64 limit) {
    // The fault check comes before opening, so an injected failure touches nothing on disk.
    if (!FileFaults::pass(FileOp::Read))
        return injected_failure(path);
    QFile f;
    if (Result opened = open_regular_file(path, f); !opened)
        return opened;
    // Example: a limit of 4096 on a 10 KB file gives its first 4096 bytes; read errors show only
    // through error(), checked next.
    bytes = limit < 0 ? f.readAll() : f.read(limit);
    if (f.error() != QFileDevice::NoError)
        return failed(path, f.errorString());
    return {};
}

Result write_file(const QString& path, const QByteArray& bytes) {
    // On any failure the FileReplacement destructor closes and unlinks the temporary, leaving the
    // target as it was.
    FileReplacement file(path);
    Result result = file.open();
    if (result)
        result = file.write(bytes);
    if (result)
        result = file.commit();
    return result;
}

FileReplacement::FileReplacement(QString path) : m_path(std::move(path)) {}

// A temporary still named here was never renamed by commit, so it is removed; after a successful
// commit the name is empty.
FileReplacement::~FileReplacement() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

// Returns the object to its state before open, so a later write or commit fails with EBADF and the
// destructor has nothing left to do.
Result FileReplacement::fail(int code) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    return failed_with(m_path, code);
}

Result FileReplacement::open() {
    if (!FileFaults::pass(FileOp::Write))
        return injected_failure(m_path);
    const QFileInfo info(m_path);
    // A link that resolves is followed, so the temporary is made beside the file it leads to; a
    // dangling link, for which exists() is false, is itself replaced.
    m_target = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath()
                                                                   : m_path);
    m_fd = create_temporary(m_target, m_temporary);
    if (m_fd < 0) {
        // create_temporary leaves the last name it tried, which may belong to another file, so it
        // is cleared before fail could unlink it.
        m_temporary.clear();
        return fail(errno);
    }
    struct stat old {};
    // An existing target passes on its permission bits, setuid, setgid and sticky included; a new
    // target keeps the umask mode, and a missing one is no error.
    if (::stat(m_target.constData(), &old) == 0 && ::fchmod(m_fd, old.st_mode & 07777) != 0)
        return fail(errno);
    return {};
}

Result FileReplacement::write(const QByteArray& bytes) {
    if (m_fd < 0)
        return failed_with(m_path, EBADF);
    if (const int error = write_fully(m_fd, bytes))
        return fail(error);
    return {};
}

Result FileReplacement::commit() {
    if (m_fd < 0)
        return failed_with(m_path, EBADF);
    // The data is forced to disk before the rename, and close is checked as well, so only a
    // complete file can replace the old one.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return fail(errno);
    // This fault point lies between the complete temporary and its move into place, so a test can
    // fail or crash exactly there.
    if (!FileFaults::pass(FileOp::Rename))
        return fail(FileFaults::failure_code());
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return fail(errno);
    // Cleared first so the destructor no longer unlinks this name, which now is the target.
    m_temporary.clear();
    sync_folder_of(m_target);
    return {};
}

Result copy_file(const QString& source, const QString& destination) {
    if (!FileFaults::pass(FileOp::Copy))
        return injected_failure(destination);
    QFile in;
    if (Result opened = open_regular_file(source, in); !opened)
        return opened;
    QFile out(destination);
    // NewOnly makes opening fail when the destination exists, which is how a copy never
    // overwrites.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(destination, out.errorString());
    Result result = write_all(out, in);
    out.close();
    // Only a destination this call created is removed; one that could not be opened is left alone.
    if (!result)
        out.remove();
    return result;
}

Result rename_path(const QString& from, const QString& to) {
    if (!FileFaults::pass(FileOp::Rename))
        return injected_failure(to);
    const QByteArray old_name = QFile::encodeName(from);
    const QByteArray new_name = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, old_name.constData(), AT_FDCWD, new_name.constData(),
                    RENAME_NOREPLACE) == 0)
        return {};
    // EINVAL or ENOSYS mean the flag or the call is unsupported here; any other error, EEXIST
    // included, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return failed_with(to, errno);
    // A file system without the no-replace flag: check, then rename.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return failed_with(to, EEXIST);
    // The isSymLink test above counts a dangling link as taken, since exists() follows links and
    // would miss it.
    if (::rename(old_name.constData(), new_name.constData()) != 0)
        return failed_with(to, errno);
    return {};
}

QString free_name_in(const QString& folder, const QString& file_name) {
    const QDir dir(folder);
    if (!dir.exists(file_name))
        return file_name;
    const QFileInfo info(file_name);
    // Example: with photo.jpg and photo (2).jpg present, photo.jpg gives photo (3).jpg;
    // completeBaseName keeps all but the last dot, so archive.tar.gz gives archive.tar (2).gz.
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!dir.exists(candidate))
            return candidate;
    }
}

Result copy_folder(const QString& source_folder, const QString& destination_folder) {
    const QDir source(source_folder);
    if (!source.exists())
        return failed_with(source_folder, ENOENT);
    // mkpath also succeeds on a folder that already exists, which lets folders merge.
    if (!QDir().mkpath(destination_folder))
        return failed(destination_folder, QStringLiteral("cannot create the folder"));
    const auto entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // isDir follows links, so this skips links to folders; links to files go to copy_file,
        // which opens what they lead to.
        if (entry.isSymLink() && entry.isDir())
            continue;
        // Folders merge: their files still never overwrite.
        const Result result =
            entry.isDir()
                ? copy_folder(entry.filePath(), destination_folder + '/' + entry.fileName())
                : copy_file(entry.filePath(),
                            destination_folder + '/' +
                                free_name_in(destination_folder, entry.fileName()));
        // The first failure returns at once; what was already copied stays.
        if (!result)
            return result;
    }
    return {};
}

Result recycle_file(const QString& path) {
    // Checked before the fault point, so a missing path reports ENOENT even with a Trash fault
    // armed.
    if (!QFileInfo::exists(path))
        return failed_with(path, ENOENT);
    if (!FileFaults::pass(FileOp::Trash))
        return injected_failure(path);
    return Trash::move(path);
}

} // namespace platform
