/*
 * Copies or builds a file or folder inside a uniquely named hidden staging folder beside the
 * destination, then renames it into place. The staging folder is opened and flock-locked for as
 * long as the Staging object lives, and its destructor removes whatever is left on every return
 * path. Name checks run before the work, after it and after a failed rename. remove_stale_copies
 * removes staging folders whose lock it can take, so a copy still holding its lock survives.
 */
#include "platform/CopyIntoPlace.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// Shared by Staging, is_staging_name and remove_stale_copies, so all three agree on which names
// are staging folders.
const QString staging_prefix = QStringLiteral(".brevik-copy-");

// An open, locked handle on a folder; the lock lasts as long as the handle, and dies with
// the process however it ends.
class FolderLock {
public:
    // O_CLOEXEC keeps the descriptor, and so the lock, out of any child process started later.
    explicit FolderLock(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Non-blocking and exclusive: it fails at once when another open descriptor holds the lock,
    // and also when the folder could not be opened.
    bool try_lock() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};

// The hidden folder a copy is made in; removed with whatever it still holds.
class Staging {
public:
    explicit Staging(const QString& parent) {
        // mkdtemp replaces the six X's with a unique suffix and creates the folder; errno is kept
        // when it fails.
        QByteArray pattern = QFile::encodeName(with_slash(parent) + staging_prefix + "XXXXXX");
        if (::mkdtemp(pattern.data()))
            m_folder = QFile::decodeName(pattern);
        else
            m_error = errno;
        if (!m_folder.isEmpty())
            m_lock = std::make_unique<FolderLock>(m_folder);
        // A folder that was made but could not be locked leaves ready false, and the destructor
        // still removes it.
        if (m_lock && !m_lock->try_lock())
            m_lock.reset();
    }
    // Runs after success too. By then the item has been renamed away, so only the empty folder
    // goes.
    ~Staging() {
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    bool ready() const { return m_lock != nullptr; }
    int error() const { return m_error; }
    // The single path make builds at, inside the staging folder.
    QString item() const { return m_folder + QStringLiteral("/item"); }

private:
    QString m_folder;
    std::unique_ptr<FolderLock> m_lock;
    int m_error = 0;
};

bool same_content(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    // A file that cannot be opened on either side counts as different. Equal sizes are checked
    // before any content is read.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    // Reads in 64 KiB chunks. A read error ends with unequal data or is caught by the error check
    // after the loop.
    while (!fa.atEnd())
        if (fa.read(64 * 1024) != fb.read(64 * 1024))
            return false;
    return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

// The first file of `original` whose copy is missing or differs; empty when all match.
QString first_difference(const QString& original, const QString& copy) {
    const QFileInfo info(original);
    if (!info.isDir())
        return same_content(original, copy) ? QString() : original;
    const auto entries = QDir(original).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A symbolic link to a folder is skipped rather than followed into.
        if (entry.isSymLink() && entry.isDir())
            continue; // not copied either
        // Recurses with the matching path in the copy. A file missing there fails to open and is
        // reported as its original's path.
        const QString diff = first_difference(entry.filePath(), copy + '/' + entry.fileName());
        if (!diff.isEmpty())
            return diff;
    }
    return {};
}

Result name_taken(const QString& destination) {
    return {QDir::toNativeSeparators(destination) + QStringLiteral(": the name is already taken")};
}

bool name_free(const QString& destination) {
    const QFileInfo target(destination);
    // A symbolic link at the name counts as taken even when it points nowhere.
    return !path_exists(target.absolutePath(), target.fileName()) && !target.isSymLink();
}

} // namespace

bool is_staging_name(const QString& name) {
    return name.startsWith(staging_prefix);
}

Result copy_into_place(const QString& source, const QString& destination) {
    return make_into_place(destination, [&source](const QString& item) {
        const Result copied =
            QFileInfo(source).isDir() ? copy_folder(source, item) : copy_file(source, item);
        if (!copied)
            return copied;
        if (const QString diff = first_difference(source, item); !diff.isEmpty())
            return Result{QDir::toNativeSeparators(diff) +
                          QStringLiteral(": the copy does not match the original")};
        return copied;
    });
}

Result make_into_place(const QString& destination,
                       const std::function<Result(const QString& item)>& make) {
    // Checked before any work, so a taken name costs no copy.
    if (!name_free(destination))
        return name_taken(destination);
    const QString parent = QFileInfo(destination).absolutePath();
    // The parent is created if missing, since the staging folder must sit in it.
    QDir().mkpath(parent);
    Staging staging(parent);
    if (!staging.ready())
        return {QDir::toNativeSeparators(parent) + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(staging.error() ? staging.error() : EIO)),
                staging.error()};
    if (const Result made = make(staging.item()); !made)
        return made;
    // Checked again after the work, since the name may have been taken while the item was being
    // made.
    if (!name_free(destination))
        return name_taken(destination);
    const Result renamed = rename_path(staging.item(), destination);
    // A failed rename onto a name that is now taken reports the taken name rather than the rename
    // error.
    if (!renamed && !name_free(destination))
        return name_taken(destination);
    return renamed;
}

void remove_stale_copies(const QString& folder, const QString& and_in) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    QStringList stale;
    QString inner;
    const QByteArray prefix = QFile::encodeName(staging_prefix);
    while (const dirent* entry = ::readdir(dir)) {
        // DT_UNKNOWN comes from file systems that do not report types, so such entries are still
        // considered.
        const bool may_be_folder = entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN;
        if (!may_be_folder)
            continue;
        const QByteArray name(entry->d_name);
        // The case-insensitive match keeps the last matching entry's name as listed.
        if (name.startsWith(prefix))
            stale << QFile::decodeName(name);
        else if (!and_in.isEmpty() &&
                 QFile::decodeName(name).compare(and_in, Qt::CaseInsensitive) == 0)
            inner = QFile::decodeName(name);
    }
    ::closedir(dir);
    // The listing is closed before anything is removed. A folder whose lock cannot be taken
    // belongs to a live copy and is kept.
    for (const QString& name : stale) {
        const QString path = with_slash(folder) + name;
        FolderLock lock(path);
        if (lock.try_lock())
            QDir(path).removeRecursively();
    }
    // The recursion passes no and_in, so only one level of sub-folder is searched.
    if (!inner.isEmpty())
        remove_stale_copies(with_slash(folder) + inner);
}

} // namespace platform
