#pragma once

#include "platform/Result.h"

#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QSqlDatabase;

namespace desk {

// The runs of this machine's history that the desk has not received yet. Once queueing is
// on, the history itself queues every run it keeps, in the transaction that keeps it, with
// a run id (a UUID) made here: a run the history has is never missing from the queue.
// Sending adds each run to the desk with its answers in one transaction of the desk's and
// only then takes it off the queue; a run sent again (the program was stopped between the
// two) is one the desk already has, and adds nothing.
class DeskOutbox {
public:
    explicit DeskOutbox(QString history_file);
    ~DeskOutbox();
    DeskOutbox(const DeskOutbox&) = delete;
    DeskOutbox& operator=(const DeskOutbox&) = delete;

    // Makes the history queue every run it keeps from now on. The history must exist.
    platform::Result start_queueing();
    // How many runs wait; -1 when the history cannot be read.
    int waiting();

    struct Sending {
        int sent = 0;            // runs the desk took in this call
        int waiting = 0;         // runs still queued after it
        platform::Result result; // why it stopped early
    };
    // Sends what waits, oldest first, over the open desk connection `desk_connection` as
    // the trader it is logged in as, known to the desk by `display_name`.
    Sending send(const QString& desk_connection, const QString& display_name);

    // Called after each run the desk took, before it leaves the queue: the moment a
    // stopped program leaves a run both sent and queued.
    std::function<void()> after_each_sent;

private:
    platform::Result open();
    std::optional<QList<QVariantList>> queued_runs();
    platform::Result send_run(QSqlDatabase& desk, const QVariantList& run,
                              const QString& display_name);

    QString m_file;
    QString m_connection;
    QSqlError m_error; // of the last reading that failed
};

} // namespace desk
