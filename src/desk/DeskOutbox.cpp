/*
 * Keeps a queue of the history's runs that the desk still needs, and sends them. start_queueing
 * installs a SQLite trigger that adds each new row of runs to desk_outbox with a generated UUID.
 * send reads the whole queue, then for each run writes the trader, the run and its answers in one
 * desk transaction, and only after the commit deletes that run from the queue. A failure stops
 * sending and leaves the failed run and all later ones queued for the next call. The history is
 * reached over a named connection of its own that open() sets up when first needed.
 */
#include "desk/DeskOutbox.h"

#include "store/SqlFailure.h"

#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace desk {

namespace {

// A version 4 UUID from SQLite's own random bytes, so the trigger needs nothing of ours.
const char* const new_uuid =
    "lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || "
    "substr(lower(hex(randomblob(2))), 2) || '-' || substr('89ab', 1 + abs(random()) % 4, 1) || "
    "substr(lower(hex(randomblob(2))), 2) || '-' || lower(hex(randomblob(6)))";

// Fourteen run columns, shared by the read from the history and the insert into the desk, so both
// list them in the same order.
const char* const run_columns =
    "group_name, test_key, test_name, kind, mode, run_order, started, question_total, answered, "
    "correct, errors, elapsed_ms, test_time_ms, rating";
// Seven answer columns, read and written in this order; each desk row puts the run's UUID before
// them.
const char* const answer_columns =
    "number, question_key, question_name, expected, time_ms, errors, error_details";

// Prepares `sql`, binds `values` in order and runs it.
bool run_with(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    // Stops at the first failing step; the query's lastError tells which one failed.
    if (!query.prepare(sql))
        return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

} // namespace

DeskOutbox::DeskOutbox(QString history_file)
    : m_file(std::move(history_file)),
      m_connection(store::unique_connection_name(QStringLiteral("desk-outbox"))) {}

DeskOutbox::~DeskOutbox() {
    // The connection exists only once open() has been called.
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

platform::Result DeskOutbox::open() {
    // Reuses the connection from an earlier call; on a history that is already open this returns
    // at once.
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (db.isOpen())
        return platform::Result::success();
    // Checked first because SQLite creates a missing file when opening it, which would give an
    // empty history instead of an error.
    if (!QFileInfo(m_file).isFile())
        return platform::Result::failure(
            QStringLiteral("the history \"%1\" does not exist").arg(m_file));
    db.setDatabaseName(m_file);
    // The program keeps runs on another connection meanwhile: wait for it, never fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        return store::sql_failure(QStringLiteral("cannot open the history"), db.lastError());
    return platform::Result::success();
}

platform::Result DeskOutbox::start_queueing() {
    if (platform::Result opened = open(); !opened)
        return opened;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // IF NOT EXISTS makes repeat calls harmless. The trigger fires after each insert into runs,
    // inside the inserting transaction, and stores the new run's id with a UUID built by new_uuid:
    // hex groups of 8-4-4-4-12, the third starting with 4 and the fourth with one of 8, 9, a or b.
    // Runs kept before the trigger exists are not queued.
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS desk_outbox ("
                               "run_id INTEGER PRIMARY KEY, run_uuid TEXT NOT NULL UNIQUE)")) ||
        !q.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS desk_outbox_queue "
                               "AFTER INSERT ON runs BEGIN "
                               "INSERT INTO desk_outbox (run_id, run_uuid) VALUES (NEW.id, ") +
                QLatin1String(new_uuid) + QStringLiteral("); END")))
        return store::sql_failure(QStringLiteral("cannot queue runs for the desk"), q.lastError());
    return platform::Result::success();
}

int DeskOutbox::waiting() {
    // Any failure, in opening or in counting, gives -1.
    if (!open())
        return -1;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM desk_outbox")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Every queued run with its local id and run id first, read whole before any is taken off
// the queue; nullopt when the history refused.
std::optional<QList<QVariantList>> DeskOutbox::queued_runs() {
    QSqlQuery queued(QSqlDatabase::database(m_connection, false));
    // The replace puts r. before every run column after the first; the first, group_name, stands
    // bare.
    if (!queued.exec(
            QStringLiteral("SELECT o.run_id, o.run_uuid, ") +
            QString::fromLatin1(run_columns).replace(QStringLiteral(", "), QStringLiteral(", r.")) +
            QStringLiteral(" FROM desk_outbox o JOIN runs r ON r.id = o.run_id "
                           "ORDER BY o.run_id"))) {
        m_error = queued.lastError();
        return std::nullopt;
    }
    QList<QVariantList> runs;
    while (queued.next()) {
        QVariantList values;
        // 16 values: run_id and run_uuid, then the 14 run columns.
        for (int c = 0; c < 16; ++c)
            values << queued.value(c);
        runs << values;
    }
    return runs;
}

// One run with its answers in one transaction of the desk's. The trader's row comes first,
// under the name the trader goes by now: a run names its trader.
platform::Result DeskOutbox::send_run(QSqlDatabase& desk, const QVariantList& run,
                                      const QString& display_name) {
    // run[0] is the local run id, run[1] the UUID and run.mid(2) the fourteen run columns.
    const QString uuid = run[1].toString();
    QSqlQuery to_desk(desk);
    QSqlQuery answers(QSqlDatabase::database(m_connection, false));
    // Each step runs only if the one before succeeded. The trader row is inserted with its name
    // alone; a conflict on login updates the name only when it differs. A run the desk already has
    // is left unchanged, and its answers below add nothing, so sending it again is harmless. The
    // answers are read from the history, not from the desk.
    bool ok = desk.transaction() &&
              run_with(to_desk,
                       "INSERT INTO traders (display_name) VALUES (?) ON CONFLICT (login) "
                       "DO UPDATE SET display_name = EXCLUDED.display_name "
                       "WHERE traders.display_name <> EXCLUDED.display_name",
                       {display_name}) &&
              run_with(to_desk,
                       QStringLiteral("INSERT INTO runs (run_id, ") + QLatin1String(run_columns) +
                           QStringLiteral(") VALUES (CAST(? AS uuid), ?, ?, ?, ?, ?, ?, "
                                          "CAST(? AS timestamptz), ?, ?, ?, ?, ?, ?, ?) "
                                          "ON CONFLICT (run_id) DO NOTHING"),
                       QVariantList{uuid} + run.mid(2)) &&
              run_with(answers,
                       QStringLiteral("SELECT ") + QLatin1String(answer_columns) +
                           QStringLiteral(" FROM answers WHERE run_id = ? ORDER BY number"),
                       {run[0]});
    // The answers go in statements of many rows: each statement is a round trip to the
    // desk, which a remote desk makes the largest part of sending.
    QVariantList values;
    int rows = 0;
    QSqlQuery answers_to_desk(desk);
    const auto send_rows = [&] {
        if (rows == 0)
            return true;
        QString insert = QStringLiteral("INSERT INTO answers (run_id, ") +
                         QLatin1String(answer_columns) + QStringLiteral(") VALUES ");
        for (int r = 0; r < rows; ++r)
            insert += (r ? QStringLiteral(", ") : QString()) +
                      QStringLiteral("(CAST(? AS uuid), ?, ?, ?, ?, ?, ?, ?)");
        insert += QStringLiteral(" ON CONFLICT DO NOTHING");
        const bool sent = run_with(answers_to_desk, insert, values);
        values.clear();
        rows = 0;
        return sent;
    };
    // Each row binds eight values, the UUID and seven columns, so 500 rows make 4000 values per
    // statement; 1234 answers go in statements of 500, 500 and 234.
    constexpr int rows_per_statement = 500; // far below the server's 65535 values
    while (ok && answers.next()) {
        values << uuid;
        for (int c = 0; c < 7; ++c)
            values << answers.value(c);
        // A full batch is sent at once; ok ends the loop at the first failure.
        if (++rows == rows_per_statement)
            ok = send_rows();
    }
    // Sends the last partial batch; with no rows left it succeeds without a statement.
    ok = ok && send_rows();
    if (ok && desk.commit())
        return platform::Result::success();
    // The first query holding an error, in this order, names the failure; otherwise the desk
    // connection's own error does.
    const QSqlError error = answers.lastError().isValid()           ? answers.lastError()
                            : to_desk.lastError().isValid()         ? to_desk.lastError()
                            : answers_to_desk.lastError().isValid() ? answers_to_desk.lastError()
                                                                    : desk.lastError();
    // The desk transaction is undone so no part of the run stays on the desk.
    if (desk.isOpen())
        desk.rollback();
    return store::sql_failure(QStringLiteral("the desk did not take a run"), error);
}

DeskOutbox::Sending DeskOutbox::send(const QString& desk_connection, const QString& display_name) {
    Sending sending;
    // If the history cannot be opened, sent and waiting stay 0.
    if (sending.result = open(); !sending.result)
        return sending;
    const std::optional<QList<QVariantList>> runs = queued_runs();
    if (!runs) {
        sending.result =
            store::sql_failure(QStringLiteral("cannot read the runs for the desk"), m_error);
        sending.waiting = waiting();
        return sending;
    }
    QSqlDatabase desk = QSqlDatabase::database(desk_connection, false);
    QSqlQuery done(QSqlDatabase::database(m_connection, false));
    // Oldest first, by local run id; the loop stops at the first run the desk refuses, leaving it
    // and every later run queued.
    for (const QVariantList& run : *runs) {
        if (sending.result = send_run(desk, run, display_name); !sending.result)
            break;
        if (after_each_sent)
            after_each_sent();
        // Only after the commit: if this delete fails or never happens, the run is sent again
        // later and adds nothing.
        if (!run_with(done, "DELETE FROM desk_outbox WHERE run_id = ?", {run[0]})) {
            sending.result =
                store::sql_failure(QStringLiteral("cannot update the queue"), done.lastError());
            break;
        }
        ++sending.sent;
    }
    // Counted again after sending; -1 if the history cannot be read.
    sending.waiting = waiting();
    return sending;
}

} // namespace desk
