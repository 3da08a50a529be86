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

signals:
    void frontRequested();

private:
    void listen();

    platform::FolderLock m_lock;
    QString m_server_name;
    platform::LocalDoorbell m_doorbell;
};

} // namespace shell
