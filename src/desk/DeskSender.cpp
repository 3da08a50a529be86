#include "desk/DeskSender.h"

#include "desk/DeskOutbox.h"
#include "desk/DeskSchema.h"
#include "platform/FileOps.h"
#include "store/GroupArchive.h"
#include "store/SqlFailure.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <utility>

namespace desk {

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
    if (state == m_last)
        return;
    m_last = state;
    emit stateChanged(state);
}

bool DeskSender::connect_desk() {
    if (m_connected && QSqlDatabase::database(m_connection, false).isOpen())
        return true;
    const platform::Result opened = desk::open_desk(m_connection, {m_conninfo, m_password});
    m_connected = bool(opened);
    if (!m_connected) {
        // libpq's words when the server's authentication asks for a password it did not get
        // or did not accept.
        const bool wants_password =
            opened.error.contains(QLatin1String("no password supplied")) ||
            opened.error.contains(QLatin1String("password authentication failed"));
        tell({DeskState::Link::Unreachable, m_outbox ? m_outbox->waiting() : -1, opened.error,
              false, wants_password});
        return false;
    }
    // The server decides what a head may do; this only decides what the program offers.
    QSqlQuery role(QSqlDatabase::database(m_connection, false));
    m_head =
        role.exec(QStringLiteral("SELECT pg_has_role(session_user, 'brevik_head', 'MEMBER')")) &&
        role.next() && role.value(0).toBool();
    return true;
}

void DeskSender::work() {
    if (!m_retry) {
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &DeskSender::work);
    }
    m_retry->stop();
    if (!m_check) {
        // Now and then the desk is asked again for newer groups.
        m_check = new QTimer(this);
        connect(m_check, &QTimer::timeout, this, &DeskSender::check_groups_soon);
    }
    if (!m_check->isActive() || m_check->interval() != m_check_ms)
        m_check->start(m_check_ms);
    if (!m_outbox) {
        auto outbox = std::make_unique<DeskOutbox>(m_history_file);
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
    DeskOutbox::Sending sending = m_outbox->send(m_connection, m_display_name);
    // A server that stopped or restarted leaves the connection looking open until it is
    // used: a send finds out by itself, and with nothing to send the server is asked, so
    // the state stays true while the trader does not run.
    const bool heard =
        sending.result &&
        (sending.sent > 0 ||
         QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("SELECT 1")));
    if (!heard) {
        if (!reconnect()) { // which told why
            m_retry->start(m_retry_ms);
            return;
        }
        if (!sending.result)
            sending = m_outbox->send(m_connection, m_display_name);
    }
    if (!sending.result) {
        // A broken connection is made anew at the next try.
        m_connected = false;
        tell({DeskState::Link::Unreachable, sending.waiting, sending.result.error});
        m_retry->start(m_retry_ms);
        return;
    }
    // Offers go out before the state, so whoever sees "connected" has seen them.
    if (m_check_due)
        check_groups();
    tell({DeskState::Link::Connected, sending.waiting, {}, m_head});
    m_retry->start(m_retry_ms);
}

bool DeskSender::reconnect() {
    m_connected = false;
    QSqlDatabase::database(m_connection, false).close();
    return connect_desk();
}

void DeskSender::check_groups_soon() {
    m_check_due = true;
    work();
}

// A failed look is no trouble of the trader's: the next one tells.
void DeskSender::check_groups() {
    QList<desk::PublishedGroup> latest;
    if (!desk::latest_groups(m_connection, latest))
        return;
    m_check_due = false;
    QList<desk::PublishedGroup> offered = desk::newer_groups(latest, m_installed_file);
    if (offered == m_offered)
        return;
    m_offered = std::move(offered);
    emit groupsOffered(m_offered);
}

void DeskSender::publish(const QString& group_folder, const QString& name,
                         const QString& program_version) {
    if (!connect_desk()) {
        emit published(name, 0, m_last.reason);
        return;
    }
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("group") + store::GroupArchive::suffix);
    const platform::Result written = store::GroupArchive::write(
        group_folder, name, program_version, file, [this](qint64 done, qint64 total) {
            emit publishProgress(done, total);
            return !m_cancel_publish;
        });
    if (written.code == store::GroupArchive::cancelled || m_cancel_publish) {
        emit published(name, 0, {});
        return;
    }
    QByteArray archive;
    platform::Result stored = written ? platform::read_file(file, archive) : written;
    int version = 0;
    if (stored)
        stored = desk::publish_group(m_connection, name, archive, &version);
    if (!stored) {
        m_connected = false; // made anew at the next try, should the connection be broken
        emit published(name, 0, stored.error);
        return;
    }
    emit published(name, version, {});
}

void DeskSender::fetch(const desk::PublishedGroup& group, const QString& file) {
    if (!connect_desk()) {
        emit fetched(group, m_last.reason);
        return;
    }
    QByteArray archive;
    if (const platform::Result read = desk::fetch_group(m_connection, group, archive); !read) {
        emit fetched(group, read.error);
        return;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size() || !out.commit()) {
        emit fetched(group, QStringLiteral("cannot write \"%1\": %2")
                                .arg(QDir::toNativeSeparators(file), out.errorString()));
        return;
    }
    emit fetched(group, {});
}

} // namespace desk
