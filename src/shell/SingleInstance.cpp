#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

namespace shell {

namespace {

const QString lock_name = QStringLiteral(".brevik.lock");

// The same folder reached by different spellings (relative, symbolic links) is one name;
// each user has their own.
QString server_name_for(const QString& program_folder) {
    QString canonical = QFileInfo(program_folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir(program_folder).absolutePath();
    const QByteArray key = QByteArray::number(getuid()) + '/' + canonical.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    return QStringLiteral("brevik-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& program_folder, QObject* parent)
    : QObject(parent), m_lock(QDir(program_folder).filePath(lock_name)),
      m_server_name(server_name_for(program_folder)) {
    // A running copy holds its lock for hours; only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
    // An abstract socket has no file, so a killed copy leaves nothing that blocks the next.
    m_server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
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
    if (!m_server.listen(m_server_name))
        qWarning() << "Later starts cannot reach this copy:" << m_server.errorString();
}

bool SingleInstance::ask_holder_to_front() {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(m_server_name);
    if (!socket.waitForConnected(2000))
        return false;
    socket.disconnectFromServer();
    return true;
}

} // namespace shell
