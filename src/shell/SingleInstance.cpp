/*
 * Keeps one running copy per program folder. The copy that takes the folder's lock file listens on
 * a local server whose name comes from the user and the folder. A later copy rings that server to
 * bring the holder forward, or to hand it an archive path behind an import prefix. The holder
 * turns these into the frontRequested and importRequested signals.
 */
#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace shell {

namespace {

const QString lock_name = QStringLiteral(".brevik.lock");
const QByteArray import_command = "import\n";

// The same folder reached by different spellings (relative, symbolic links) is one name;
// each user has their own.
QString server_name_for(const QString& program_folder) {
    QString canonical = QFileInfo(program_folder).canonicalFilePath();
    // canonicalFilePath is empty when the folder does not exist, so the absolute path is used
    // instead.
    if (canonical.isEmpty())
        canonical = QDir(program_folder).absolutePath();
    // Adding the user id gives each user's copies their own server name. Only 16 hex characters of
    // the SHA-1 digest are kept.
    const QByteArray key = QByteArray::number(getuid()) + '/' + canonical.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    return QStringLiteral("brevik-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& program_folder, QObject* parent)
    : QObject(parent), m_lock(QDir(program_folder).filePath(lock_name)),
      m_server_name(server_name_for(program_folder)), m_doorbell(m_server_name) {
    connect(&m_doorbell, &platform::LocalDoorbell::rung, this, &SingleInstance::frontRequested);
    connect(&m_doorbell, &platform::LocalDoorbell::message, this, &SingleInstance::take_message);
}

bool SingleInstance::claim() {
    switch (m_lock.try_lock()) {
    case platform::FolderLock::Result::Taken:
        listen();
        return true;
    case platform::FolderLock::Result::HeldElsewhere:
        return false;
    // A folder that cannot be locked still lets the program start, but listen() is never called,
    // so later starts cannot reach this copy.
    case platform::FolderLock::Result::Unavailable:
        break;
    }
    qWarning().noquote() << "Cannot lock the program folder (" + m_lock.error() +
                                "); starting without the one-copy check";
    return true;
}

void SingleInstance::listen() {
    if (!m_doorbell.listen())
        qWarning().noquote() << "Later starts cannot reach this copy:" << m_doorbell.error();
}

bool SingleInstance::ask_holder_to_front() {
    return platform::LocalDoorbell::ring(m_server_name);
}

bool SingleInstance::hand_over_import(const QString& file) {
    return platform::LocalDoorbell::ring(
        m_server_name, import_command + QFileInfo(file).absoluteFilePath().toUtf8());
}

void SingleInstance::take_message(const QByteArray& text) {
    // Messages without the import prefix, or with nothing after it, are dropped.
    if (text.startsWith(import_command) && text.size() > import_command.size())
        emit importRequested(QString::fromUtf8(text.mid(import_command.size())));
}

} // namespace shell
