#include "platform/LocalDoorbell.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// An abstract address: a leading zero byte, then the name without a terminator.
struct Address {
    sockaddr_un address{};
    socklen_t length = 0;
    bool valid = false;
};

Address abstract_address(const QString& name) {
    Address a;
    const QByteArray bytes = name.toUtf8();
    a.address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) + 1 > sizeof(a.address.sun_path))
        return a;
    std::memcpy(a.address.sun_path + 1, bytes.constData(), size_t(bytes.size()));
    a.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()));
    a.valid = true;
    return a;
}

const sockaddr* as_socket_address(const Address& a) {
    return reinterpret_cast<const sockaddr*>(&a.address);
}

constexpr int longest_message = 64 * 1024;

// What the caller wrote before it hung up: it writes at once and closes, so this waits a
// moment at most, never for a caller that stopped.
QByteArray read_message(int fd) {
    QByteArray text;
    char buffer[4096];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 1000) <= 0)
            return {};
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return text;
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return {};
        if (n > 0)
            text.append(buffer, n);
        if (text.size() > longest_message)
            return {};
    }
}

QString system_error() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

LocalDoorbell::LocalDoorbell(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)) {}

LocalDoorbell::~LocalDoorbell() {
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LocalDoorbell::listen() {
    const Address address = abstract_address(m_name);
    if (!address.valid) {
        m_error = QStringLiteral("the name does not fit a socket address");
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = system_error();
        return false;
    }
    if (::bind(fd, as_socket_address(address), address.length) != 0 || ::listen(fd, 16) != 0) {
        m_error = system_error();
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalDoorbell::answer_all);
    return true;
}

void LocalDoorbell::answer_all() {
    for (int caller; (caller = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const QByteArray text = read_message(caller);
        ::close(caller);
        emit rung();
        if (!text.isEmpty())
            emit message(text);
    }
}

bool LocalDoorbell::ring(const QString& name) {
    return ring(name, {});
}

bool LocalDoorbell::ring(const QString& name, const QByteArray& message) {
    const Address address = abstract_address(name);
    if (!address.valid)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The kernel makes a local connection at once when the listener's queue has room; a
    // full queue means a holder that has stopped answering, and that is not waited for.
    bool rang = ::connect(fd, as_socket_address(address), address.length) == 0;
    // A short message fits the socket's buffer: written whole at once, or not rung.
    if (rang && !message.isEmpty())
        rang = ::send(fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) ==
               ssize_t(message.size());
    ::close(fd);
    return rang;
}

} // namespace platform
