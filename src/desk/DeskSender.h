#pragma once

#include "desk/DeskState.h"
#include "desk/PublishedGroups.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

namespace desk {

class DeskOutbox;

// DeskLink's worker, on the link's thread: holds the desk connection and the history's
// queue, connects, sends, and tries again after a failure.
class DeskSender : public QObject {
    Q_OBJECT
public:
    DeskSender(QString history_file, QString conninfo, QString display_name);
    ~DeskSender() override;

    void set_retry_interval(int ms) { m_retry_ms = ms; }
    void set_password(const QString& password) { m_password = password; }
    void work();
    void stop();

    // The settings file that says which desk groups this machine installed.
    void set_installed_groups_file(const QString& file) { m_installed_file = file; }
    void set_check_interval(int ms) { m_check_ms = ms; }
    // Reads the newest published versions at the next work(), as after connecting.
    void check_groups_soon();
    // Writes the group folder's archive and stores it as the group's next version.
    void publish(const QString& group_folder, const QString& name, const QString& program_version);
    // From any thread: the publishing in progress stops before anything is stored.
    void cancel_publish() { m_cancel_publish = true; }
    void clear_cancel() { m_cancel_publish = false; }
    // Writes one published version's archive, checked against its SHA-256, to `file`.
    void fetch(const desk::PublishedGroup& group, const QString& file);

signals:
    void stateChanged(const desk::DeskState& state);
    void groupsOffered(const QList<desk::PublishedGroup>& groups);
    void publishProgress(qint64 done, qint64 total);
    void published(const QString& name, int version, const QString& error);
    void fetched(const desk::PublishedGroup& group, const QString& error);

private:
    bool connect_desk();
    // A new connection in place of one the server dropped.
    bool reconnect();
    void tell(DeskState state);
    void check_groups();

    QString m_history_file;
    QString m_conninfo;
    QString m_display_name;
    QString m_password; // typed by the user for this session; never written anywhere
    QString m_connection;
    std::unique_ptr<DeskOutbox> m_outbox;
    QTimer* m_retry = nullptr;
    int m_retry_ms = 30000;
    bool m_connected = false;
    bool m_head = false;
    DeskState m_last;
    QString m_installed_file;
    QTimer* m_check = nullptr;
    int m_check_ms = 5 * 60 * 1000;
    bool m_check_due = true;
    QList<desk::PublishedGroup> m_offered;
    std::atomic_bool m_cancel_publish = false;
};

} // namespace desk
