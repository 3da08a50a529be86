#pragma once

#include "platform/FolderLock.h"
#include "platform/LocalDoorbell.h"

#include <QObject>
#include <QString>

namespace shell {

// One running copy per program folder, so two copies never work on the same group
// databases. The copy holding the folder's lock listens for later starts and is asked to
// come to the front; a process that no longer runs holds no lock.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& program_folder, QObject* parent = nullptr);

    // True when this process now holds the folder (or the folder cannot take a lock at
    // all, which must not stop the program); false when another live copy holds it.
    bool claim();

    // Asks the copy that holds the folder to show itself; false when it cannot be reached.
    bool ask_holder_to_front();
    // Hands a group archive to the copy that holds the folder, to import it there.
    bool hand_over_import(const QString& file);

signals:
    void frontRequested();
    // A later start handed this file over.
    void importRequested(const QString& file);

private:
    void listen();
    void take_message(const QByteArray& text);

    platform::FolderLock m_lock;
    QString m_server_name;
    platform::LocalDoorbell m_doorbell;
};

} // namespace shell
