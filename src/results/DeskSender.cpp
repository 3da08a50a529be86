/*
 * Moves runs from the local history to the desk database. work() opens the history's outbox,
 * connects, sends what waits and, on any failure, arms a single-shot timer that calls work() again
 * after m_retry_ms. Each outcome goes through tell(), which emits stateChanged only when the state
 * differs from the last one. stop() halts the timer and drops the outbox and the named connection;
 * the destructor calls it too.
 */
#include "results/DeskSender.h"

#include "results/DeskOutbox.h"
#include "store/DeskSchema.h"
#include "store/SqlFailure.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <utility>

namespace results {

DeskSender::DeskSender(QString history_file, QString conninfo, QString display_name)
    : m_history_file(std::move(history_file)), m_conninfo(std::move(conninfo)),
      m_display_name(std::move(display_name)),
      m_connection(store::unique_connection_name(QStringLiteral("desk-link"))) {}

DeskSender::~DeskSender() {
    stop();
}

void DeskSender::stop() {
    if (m_retry)
        m_retry->stop();
    m_outbox.reset();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_connected = false;
}

void DeskSender::tell(DeskState state) {
    // Repeated equal states, such as each failed retry with the same error, are not emitted again.
    if (state == m_last)
        return;
    m_last = state;
    emit stateChanged(state);
}

bool DeskSender::connect_desk() {
    // An open connection is reused; m_connected alone is not trusted.
    if (m_connected && QSqlDatabase::database(m_connection, false).isOpen())
        return true;
    const platform::Result opened = store::open_desk(m_connection, m_conninfo, m_password);
    m_connected = bool(opened);
    if (!m_connected) {
        // libpq's words when the server's authentication asks for a password it did not get
        // or did not accept.
        const bool wants_password =
            opened.error.contains(QLatin1String("no password supplied")) ||
            opened.error.contains(QLatin1String("password authentication failed"));
        // -1 stands for an unknown waiting count before any outbox exists.
        tell({DeskState::Link::Unreachable, m_outbox ? m_outbox->waiting() : -1, opened.error,
              false, wants_password});
        return false;
    }
    // The server decides what a head may do; this only decides what the program offers.
    QSqlQuery role(QSqlDatabase::database(m_connection, false));
    // Any failure of this query leaves m_head false.
    m_head = role.exec(QStringLiteral(
                 "SELECT pg_has_role(session_user, 'brevik_head', 'MEMBER')")) &&
             role.next() && role.value(0).toBool();
    return true;
}

void DeskSender::work() {
    if (!m_retry) {
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &DeskSender::work);
    }
    // A retry already armed is cancelled, since this call does its work now.
    m_retry->stop();
    if (!m_outbox) {
        auto outbox = std::make_unique<DeskOutbox>(m_history_file);
        // The outbox is kept only once queueing starts; a failed one is discarded and made anew
        // next time.
        if (const platform::Result queueing = outbox->start_queueing(); !queueing) {
            tell({DeskState::Link::Unreachable, -1, queueing.error});
            m_retry->start(m_retry_ms);
            return;
        }
        m_outbox = std::move(outbox);
    }
    if (!connect_desk()) {
        m_retry->start(m_retry_ms);
        return;
    }
    const DeskOutbox::Sending sending = m_outbox->send(m_connection, m_display_name);
    if (!sending.result) {
        // A broken connection is made anew at the next try.
        m_connected = false;
        tell({DeskState::Link::Unreachable, sending.waiting, sending.result.error});
        m_retry->start(m_retry_ms);
        return;
    }
    // Only a successful send reports Connected, carrying the head flag found at connection.
    tell({DeskState::Link::Connected, sending.waiting, {}, m_head});
}

} // namespace results
