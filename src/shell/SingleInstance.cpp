#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace shell {

namespace {

const QString lock_name = QStringLiteral(".brevik.lock");

// The same folder reached by different spellings (relative, symbolic links) is one name.
QString server_name_for(const QString& program_folder) {
    QString canonical = QFileInfo(program_folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir(program_folder).absolutePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("brevik-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& program_folder, QObject* parent)
    : QObject(parent), m_lock(QDir(program_folder).filePath(lock_name)),
      m_server_name(server_name_for(program_folder)) {
    // A running copy holds its lock for hours; only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit frontRequested();
        }
    });
}

bool SingleInstance::claim() {
    if (m_lock.tryLock(0)) {
        listen();
        return true;
    }
    if (m_lock.error() == QLockFile::LockFailedError)
        return false;
    qWarning() << "Cannot lock the program folder; starting without the one-copy check";
    return true;
}

void SingleInstance::listen() {
    // A killed holder leaves its socket file behind; the lock says it is ours now.
    QLocalServer::removeServer(m_server_name);
    if (!m_server.listen(m_server_name))
        qWarning() << "Later starts cannot reach this copy:" << m_server.errorString();
}

bool SingleInstance::ask_holder_to_front() {
    QLocalSocket socket;
    socket.connectToServer(m_server_name);
    if (!socket.waitForConnected(2000))
        return false;
    socket.disconnectFromServer();
    return true;
}

} // namespace shell
