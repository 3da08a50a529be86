#pragma once

#include "results/DeskLink.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace results {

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

signals:
    void stateChanged(const results::DeskState& state);

private:
    bool connect_desk();
    void tell(DeskState state);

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
};

} // namespace results
