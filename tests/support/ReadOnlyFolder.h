#pragma once

// A folder nobody can write into while this object lives, the test's own user included.
// Without privileges taking the write permission away is enough; a privileged user (tests
// run as root in containers and CI) writes regardless of permissions, so there the folder
// is made immutable, which stops root too. Where neither works, `why_not()` says why and
// the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(folder) {
        const QByteArray name = QFile::encodeName(folder);
        if (::geteuid() != 0) {
            struct stat st {};
            if (::stat(name.constData(), &st) == 0 && ::chmod(name.constData(), 0555) == 0) {
                m_mode = st.st_mode & 07777;
                m_how = How::Permissions;
            }
        } else if (set_immutable(true)) {
            m_how = How::Immutable;
        } else {
            m_why_not = QStringLiteral("running as root, and the file system here cannot make "
                                       "a folder immutable (") +
                        QString::fromLocal8Bit(std::strerror(errno)) + ')';
            return;
        }
        if (m_how != How::None && still_writable()) {
            restore();
            m_why_not = QStringLiteral("the folder stays writable for this user");
        }
    }
    ~ReadOnlyFolder() { restore(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only now.
    QString why_not() const {
        return m_how == How::None && m_why_not.isEmpty()
                   ? QStringLiteral("the folder cannot be made read-only")
                   : m_why_not;
    }

    void restore() {
        const QByteArray name = QFile::encodeName(m_folder);
        if (m_how == How::Permissions)
            ::chmod(name.constData(), m_mode);
        else if (m_how == How::Immutable)
            set_immutable(false);
        m_how = How::None;
    }

private:
    enum class How { None, Permissions, Immutable };

    bool set_immutable(bool on) {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        const int error = errno;
        ::close(fd);
        errno = error;
        return done;
    }

    bool still_writable() const {
        QFile probe(QDir(m_folder).filePath(QStringLiteral(".write-probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }

    QString m_folder;
    How m_how = How::None;
    mode_t m_mode = 0755;
    QString m_why_not;
};

} // namespace test_support
