#include "platform/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Items of one name the Trash may hold before a further one is refused: each try costs
// two system calls, so even a full run stays short.
constexpr int most_of_one_name = 10000;

Result failed(const QString& path, int code) {
    return {QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(code)),
            code};
}

Result failed(const QString& path, const QString& why) {
    return {QDir::toNativeSeparators(path) + QStringLiteral(": ") + why};
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// A folder of the Trash, made private to the user when missing.
Result ensure_folder(const QString& folder) {
    const QByteArray name = encoded(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return failed(folder, errno);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return failed(folder, errno);
    if (!S_ISDIR(st.st_mode))
        return failed(folder, ENOTDIR);
    return {};
}

Result ensure_trash(const QString& trash) {
    for (const QString& folder :
         {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
        if (Result made = ensure_folder(folder); !made)
            return made;
    return {};
}

// Where an item goes and how its information file names it.
struct TrashFolder {
    QString folder;
    QString top; // the file system's top folder for its own Trash; empty for the home Trash
    Result problem;
};

// The top folder of the file system that holds `folder`.
QString mount_top(const QString& folder, dev_t device) {
    QString top = folder;
    while (top != QLatin1String("/")) {
        const QString parent = QFileInfo(top).path();
        struct stat st {};
        if (::stat(encoded(parent).constData(), &st) != 0 || st.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// The Trash at the top of another file system: the shared ".Trash/<uid>" when an
// administrator made ".Trash" for it (a real folder with the sticky bit), else the
// user's own ".Trash-<uid>".
TrashFolder top_trash(const QString& top) {
    const QString uid = QString::number(::getuid());
    const QString base = top == QLatin1String("/") ? QString() : top;
    struct stat st {};
    const QString shared = base + QStringLiteral("/.Trash");
    if (::lstat(encoded(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        const QString trash = shared + '/' + uid;
        if (ensure_trash(trash))
            return {trash, top, {}};
    }
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    if (Result made = ensure_trash(own); !made)
        return {{}, {}, made};
    if (::lstat(encoded(own).constData(), &st) != 0 || st.st_uid != ::getuid())
        return {{}, {}, failed(own, QStringLiteral("there is no Trash for this folder"))};
    return {own, top, {}};
}

TrashFolder trash_for(const QString& item, dev_t device) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(data);
    struct stat st {};
    if (::stat(encoded(data).constData(), &st) == 0 && st.st_dev == device) {
        const QString trash = data + QStringLiteral("/Trash");
        if (Result made = ensure_trash(trash); !made)
            return {{}, {}, made};
        return {trash, {}, {}};
    }
    return top_trash(mount_top(QFileInfo(item).path(), device));
}

// Drops characters from the end of `text` until it takes at most `bytes` bytes.
QString fitted(QString text, qsizetype bytes) {
    while (!text.isEmpty() && encoded(text).size() > bytes)
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    return text;
}

// The name of the n-th item of this name in the Trash: "notes.txt", "notes (2).txt",
// shortened to what the Trash can hold.
QString trashed_name(const QString& name, bool is_folder, int n) {
    const qsizetype dot = is_folder ? -1 : name.lastIndexOf('.');
    QString stem = dot > 0 ? name.left(dot) : name;
    QString suffix = dot > 0 ? name.mid(dot) : QString();
    if (n > 1)
        suffix.prepend(QStringLiteral(" (%1)").arg(n));
    if (encoded(suffix).size() >= Trash::longest_name)
        suffix = fitted(suffix, Trash::longest_name / 2);
    return fitted(stem, Trash::longest_name - encoded(suffix).size()) + suffix;
}

QByteArray trash_info(const QString& original) {
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/") + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1() + '\n';
}

bool write_all(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int rename_no_replace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

enum class Attempt { Done, NameTaken, Failed };

// One try under one name: the information file is made first, exclusively, so two
// programs trashing at once never share a name; it is removed again if the move fails.
Attempt try_name(const QString& item, const TrashFolder& trash, const QString& name,
                 Result& result) {
    const QString info =
        trash.folder + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
    const QString target = trash.folder + QStringLiteral("/files/") + name;
    const QByteArray info_name = encoded(info);
    const int fd = ::open(info_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return Attempt::NameTaken;
        result = failed(info, errno);
        return Attempt::Failed;
    }
    const QString original = trash.top.isEmpty() ? item : QDir(trash.top).relativeFilePath(item);
    const bool written = write_all(fd, trash_info(original));
    const int write_error = errno;
    if (::close(fd) != 0 || !written) {
        result = failed(info, written ? errno : write_error);
        ::unlink(info_name.constData());
        return Attempt::Failed;
    }
    const int error = rename_no_replace(encoded(item), encoded(target));
    if (error == 0)
        return Attempt::Done;
    ::unlink(info_name.constData());
    if (error == EEXIST || error == ENOTEMPTY)
        return Attempt::NameTaken;
    result = failed(item, error);
    return Attempt::Failed;
}

} // namespace

Result Trash::move(const QString& path) {
    const QString item = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    if (::lstat(encoded(item).constData(), &st) != 0)
        return failed(item, errno);
    const TrashFolder trash = trash_for(item, st.st_dev);
    if (!trash.problem)
        return trash.problem;
    const QString name = QFileInfo(item).fileName();
    for (int n = 1; n <= most_of_one_name; ++n) {
        Result result;
        switch (try_name(item, trash, trashed_name(name, S_ISDIR(st.st_mode), n), result)) {
        case Attempt::Done:
            return {};
        case Attempt::Failed:
            return result;
        case Attempt::NameTaken:
            break;
        }
    }
    return failed(item, QStringLiteral("the Trash already holds too many items of this name"));
}

} // namespace platform
