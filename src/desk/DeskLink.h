#pragma once

#include "desk/DeskState.h"
#include "desk/PublishedGroups.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <chrono>

namespace desk {

class DeskSender;

// The program's link to its desk. Connecting and sending happen on a thread of their own,
// so neither start-up nor a run ever waits for the server; what happens is announced by
// `stateChanged`. A desk that cannot be reached is tried again now and then; runs wait in
// the history's queue meanwhile (see DeskOutbox).
class DeskLink : public QObject {
    Q_OBJECT
public:
    // `conninfo` is a libpq connection string; `display_name` is how the desk lists the
    // trader.
    DeskLink(const QString& history_file, const QString& conninfo, const QString& display_name,
             QObject* parent = nullptr);
    ~DeskLink() override;

    void set_retry_interval(std::chrono::milliseconds interval);
    void start();
    // A run was kept: send it (and whatever waits) when the desk can take it.
    void runKept();
    // The password the user typed for the desk: kept by the link for this session only and
    // tried at once.
    void set_password(const QString& password);
    DeskState state() const { return m_state; }

    // Published groups: which versions this machine installed is kept in `file` (see
    // desk::installed_version); set before start(). The desk is asked for newer ones after
    // connecting and then every `interval`.
    void set_installed_groups_file(const QString& file);
    void set_check_interval(std::chrono::milliseconds interval);
    // Asks the desk again now, after an install, say.
    void check_groups();
    // Publishes the group folder as the next version of `name`; told by `published`.
    void publish(const QString& group_folder, const QString& name, const QString& program_version);
    void cancel_publish();
    // Downloads a published version to `file`; told by `fetched`.
    void fetch(const desk::PublishedGroup& group, const QString& file);

signals:
    void stateChanged(const desk::DeskState& state);
    // The published groups newer than what this machine installed; empty when none.
    void groupsOffered(const QList<desk::PublishedGroup>& groups);
    void publishProgress(qint64 done, qint64 total);
    // `version` is 0 when nothing was stored: `error` says why, or is empty when cancelled.
    void published(const QString& name, int version, const QString& error);
    // `error` is empty when the archive was written to the file and its SHA-256 checked.
    void fetched(const desk::PublishedGroup& group, const QString& error);

private:
    QThread m_thread;
    DeskSender* m_sender = nullptr; // lives on m_thread
    DeskState m_state;
};

} // namespace desk
