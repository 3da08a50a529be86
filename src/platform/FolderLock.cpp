#include "platform/FolderLock.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

int open_lock_file(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EACCES && errno != EISDIR))
        return fd;
    // A folder is locked through a read-only descriptor, and so is another user's lock file.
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

FolderLock::Result FolderLock::wait_lock(std::chrono::milliseconds limit) {
    const Result first = try_lock();
    if (first != Result::HeldElsewhere)
        return first;
    m_fd = open_lock_file(QFile::encodeName(m_file));
    const int waiter = m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (waiter < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        release();
        return Result::Unavailable;
    }
    // A waiting flock cannot be given up, so a thread of its own waits, on a duplicate of
    // the descriptor. The lock belongs to the open file both share: it is this object's as
    // soon as the thread has it and stays so when the thread closes its duplicate. Given
    // up, the duplicate is the file's last descriptor, and closing it lets the lock go.
    auto outcome = std::make_shared<std::promise<int>>();
    std::future<int> result = outcome->get_future();
    std::thread([waiter, outcome] {
        const int locked = ::flock(waiter, LOCK_EX) == 0 ? 0 : errno;
        outcome->set_value(locked);
        ::close(waiter);
    }).detach();
    if (result.wait_for(limit) != std::future_status::ready) {
        m_error = QString::fromLocal8Bit(std::strerror(EWOULDBLOCK));
        release();
        return Result::HeldElsewhere;
    }
    if (const int error = result.get(); error != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(error));
        release();
        return Result::Unavailable;
    }
    write_holder(m_fd);
    return Result::Taken;
}

} // namespace platform
