#include "platform/FolderLock.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

int open_lock_file(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EACCES)
        return fd;
    // Another user's lock file can still be locked through a read-only descriptor.
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

// Written over the previous holder's line, then cut to length: emptying the file first
// would have the file system give up its block and take a new one on every start.
void write_holder(int fd) {
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == pid.size())
        (void)!::ftruncate(fd, pid.size());
}

} // namespace

FolderLock::FolderLock(QString file) : m_file(std::move(file)) {}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

FolderLock::Result FolderLock::try_lock() {
    release();
    m_fd = open_lock_file(QFile::encodeName(m_file));
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Unavailable;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        release();
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
    }
    write_holder(m_fd);
    return Result::Taken;
}

} // namespace platform
