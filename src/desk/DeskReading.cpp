/*
 * Reads the desk for the desk view, for its confusions and for one trader's history, each on a
 * connection opened for that call alone and removed when the call returns. read_desk_view and
 * read_desk_view_confusions fill a reading step by step, ask the caller's stop callback before
 * each read and turn a stop into the shared "given up" failure. After any failure they empty the
 * lists, so a failed reading never carries partial data. copy_trader_history first reads runs and
 * answers into memory, drops the connection, then writes each record into a new history file.
 */
#include "desk/DeskReading.h"

#include "desk/DeskSchema.h"
#include "results/HistoryRecord.h"
#include "results/HistoryStore.h"
#include "store/SqlFailure.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace desk {

namespace {

// A connection of the calling thread's own, closed and removed when it goes.
class OwnConnection {
public:
    // The connection name is made unique from the "desk-view" prefix and opening happens right
    // here; callers must check opened() before using name().
    explicit OwnConnection(const DeskAccess& access)
        : m_name(store::unique_connection_name(QStringLiteral("desk-view"))),
          m_opened(desk::open_desk(m_name, access)) {}
    // Runs whether or not opening succeeded, so the named connection never outlives the object.
    ~OwnConnection() { QSqlDatabase::removeDatabase(m_name); }
    // Copies are barred so the name is removed exactly once.
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    const QString& name() const { return m_name; }
    const platform::Result& opened() const { return m_opened; }

private:
    QString m_name;
    platform::Result m_opened;
};

// One shared failure for every read the caller's callback stopped.
const platform::Result given_up = platform::Result::failure(QStringLiteral("given up"));

// Fills `records` in two passes: runs ordered by start time then id, each indexed by its run id in
// `at`, then the answers of the same runs attached through that index.
platform::Result read_trader_runs(const QString& connection, const QString& login,
                                  const QString& group, QList<results::HistoryRecord>& records) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    QHash<QString, qsizetype> at; // run id -> its record
    // addBindValue returns nothing, so the comma operator sequences the bindings and exec alone
    // decides; a failed prepare skips both.
    const bool runs_read =
        q.prepare(QStringLiteral(
            "SELECT run_id::text, test_key, test_name, kind, mode, run_order, "
            "  extract(epoch FROM started) * 1000, question_total, answered, correct, errors, "
            "  elapsed_ms, test_time_ms, rating FROM runs "
            "WHERE trader = ? AND group_name = ? ORDER BY started, run_id")) &&
        (q.addBindValue(login), q.addBindValue(group), q.exec());
    if (!runs_read)
        return store::sql_failure(QStringLiteral("cannot read the trader's runs"), q.lastError());
    while (q.next()) {
        results::HistoryRecord r;
        results::HistoryRun& run = r.run;
        run.group = group;
        run.test_key = q.value(1).toInt();
        run.test_name = q.value(2).toString();
        run.kind = q.value(3).toString();
        run.mode = q.value(4).toString();
        run.order = q.value(5).toString();
        // The SQL turns `started` into epoch milliseconds as a double, truncated here: 1.5 seconds
        // after the epoch becomes 1500.0 and then 1500 ms.
        run.started = QDateTime::fromMSecsSinceEpoch(qint64(q.value(6).toDouble()));
        run.question_total = q.value(7).toInt();
        run.answered = q.value(8).toInt();
        run.correct = q.value(9).toInt();
        run.errors = q.value(10).toInt();
        run.elapsed_ms = q.value(11).toLongLong();
        run.test_time_ms = q.value(12).toLongLong();
        // A NULL rating leaves the run's default value untouched.
        if (!q.value(13).isNull())
            run.rating = q.value(13).toDouble();
        // Recorded before the append, so size() is exactly the index the new record gets.
        at.insert(q.value(0).toString(), records.size());
        records << r;
    }
    // The same query object is reused once every run row has been read.
    const bool answers_read =
        q.prepare(QStringLiteral(
            "SELECT a.run_id::text, a.number, a.question_key, a.question_name, a.expected, "
            "  a.time_ms, a.errors, a.error_details FROM answers a "
            "JOIN runs r ON r.run_id = a.run_id "
            "WHERE r.trader = ? AND r.group_name = ? ORDER BY a.run_id, a.number")) &&
        (q.addBindValue(login), q.addBindValue(group), q.exec());
    if (!answers_read)
        return store::sql_failure(QStringLiteral("cannot read the trader's answers"),
                                  q.lastError());
    while (q.next()) {
        const auto run = at.constFind(q.value(0).toString());
        // An answer whose run was not read is skipped.
        if (run == at.cend())
            continue;
        // The braces follow the select's column order: number, question key, question name,
        // expected, time, errors, error details.
        records[*run].answers << results::HistoryAnswer{
            q.value(1).toInt(),    q.value(2).toInt(),      q.value(3).toString(),
            q.value(4).toString(), q.value(5).toLongLong(), q.value(6).toInt(),
            q.value(7).toString()};
    }
    return platform::Result::success();
}

} // namespace

DeskReading read_desk_view(const DeskAccess& access, const DeskQuery& query,
                           const std::optional<PassMark>& mark,
                           const std::function<bool()>& stopped) {
    DeskReading reading;
    const OwnConnection desk(access);
    reading.result = desk.opened();
    // A failed pass mark goes only to mark_result, so the desk is still read and shown.
    if (reading.result && mark)
        reading.mark_result = write_pass_mark(desk.name(), *mark);
    if (reading.result)
        reading.result = stopped() ? given_up : read_desk_cells(desk.name(), query, reading.cells);
    if (reading.result)
        reading.result =
            stopped() ? given_up : read_pass_marks(desk.name(), query.group, reading.marks);
    // Clearing keeps a reading that fails at the marks from carrying the cells read before it.
    if (!reading.result) {
        reading.cells.clear();
        reading.marks.clear();
    }
    return reading;
}

ConfusionReading read_desk_view_confusions(const DeskAccess& access, const DeskQuery& query,
                                           const std::function<bool()>& stopped) {
    ConfusionReading reading;
    const OwnConnection desk(access);
    reading.result = desk.opened();
    if (reading.result)
        reading.result =
            stopped() ? given_up : read_desk_confusions(desk.name(), query, reading.confusions);
    if (!reading.result)
        reading.confusions.clear();
    return reading;
}

// Refuses an existing file up front, so no history already there is ever written into.
platform::Result copy_trader_history(const DeskAccess& access, const QString& login,
                                     const QString& group, const QString& file,
                                     const std::function<bool()>& stopped) {
    if (QFileInfo::exists(file))
        return platform::Result::failure(QStringLiteral("\"%1\" is in the way").arg(file));
    QList<results::HistoryRecord> records;
    {
        // The inner block removes the connection before the history is written.
        const OwnConnection desk(access);
        if (!desk.opened())
            return desk.opened();
        if (platform::Result read = read_trader_runs(desk.name(), login, group, records); !read)
            return read;
    }
    results::HistoryStore history(file);
    if (history.open() != results::HistoryStore::State::Ready)
        return platform::Result::failure(history.take_notice());
    for (const results::HistoryRecord& record : std::as_const(records)) {
        // Asked before each record; records written before a stop stay in the file.
        if (stopped())
            return given_up;
        if (platform::Result kept = history.write_run(record); !kept)
            return kept;
    }
    return platform::Result::success();
}

} // namespace desk
