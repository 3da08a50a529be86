#include "results/HistoryStore.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "results/HistoryCsv.h"
#include "results/ReviewSchedule.h"
#include "store/SqlFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <type_traits>

namespace results {

namespace {

const char* const schema[] = {
    "CREATE TABLE IF NOT EXISTS runs ("
    "id INTEGER PRIMARY KEY, group_name TEXT NOT NULL COLLATE NOCASE, "
    "test_key INTEGER NOT NULL, test_name TEXT NOT NULL, kind TEXT NOT NULL, "
    "mode TEXT NOT NULL, run_order TEXT NOT NULL, started TEXT NOT NULL, "
    "question_total INTEGER NOT NULL, answered INTEGER NOT NULL, correct INTEGER NOT NULL, "
    "errors INTEGER NOT NULL, elapsed_ms INTEGER NOT NULL, test_time_ms INTEGER NOT NULL, "
    "rating REAL)",
    "CREATE TABLE IF NOT EXISTS answers ("
    "id INTEGER PRIMARY KEY, run_id INTEGER NOT NULL REFERENCES runs(id), "
    "number INTEGER NOT NULL, question_key INTEGER, question_name TEXT NOT NULL, "
    "expected TEXT NOT NULL, time_ms INTEGER NOT NULL, errors INTEGER NOT NULL, "
    "error_details TEXT NOT NULL)",
    // The progress window reads one test's runs in time order, then their answers.
    "CREATE INDEX IF NOT EXISTS runs_by_test ON runs(group_name, test_key, started)",
    "CREATE INDEX IF NOT EXISTS answers_by_run ON answers(run_id, number)",
    // The question figures read every answer of a test's runs; this index holds all they
    // need of an answer with a key, so a long history is read without visiting the table.
    "CREATE INDEX IF NOT EXISTS answers_figures "
    "ON answers(run_id, question_key, time_ms, errors, error_details)",
};

const char* const run_columns =
    "group_name, test_key, test_name, kind, mode, run_order, started, question_total, answered, "
    "correct, errors, elapsed_ms, test_time_ms, rating";
const char* const answer_columns =
    "run_id, number, question_key, question_name, expected, time_ms, errors, error_details";

// Times are kept in UTC, in a text form that sorts as it reads.
QString time_text(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// Qt binds a null string as NULL; the text columns hold "" instead.
QVariant text_value(const QString& text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QDateTime time_from(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// The WHERE clause of a filter and its bound values, in order.
QString filter_clause(const HistoryFilter& filter, QVariantList& values) {
    QString clause = QStringLiteral(" WHERE r.group_name = ? AND r.test_key = ?");
    values << filter.group << filter.test_key;
    if (!filter.mode.isEmpty()) {
        clause += QStringLiteral(" AND r.mode = ?");
        values << filter.mode;
    }
    if (filter.days > 0) {
        clause += QStringLiteral(" AND r.started >= ?");
        values << time_text(filter.now.addDays(-filter.days));
    }
    return clause;
}

bool run_select(QSqlQuery& q, const QString& statement, const QVariantList& values) {
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

ReadFailure failure_of(const QString& file, const QSqlError& error) {
    // The engine's primary codes for a file that is damaged or is no database at all.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    const bool damaged = code == 11 || code == 26;
    const QString reason = store::engine_words(error);
    return {QStringLiteral("The history file ") + QDir::toNativeSeparators(file) +
                QStringLiteral(" could not be read: ") +
                (damaged ? QStringLiteral("it is damaged (") + reason + QStringLiteral(").")
                         : reason + QLatin1Char('.')),
            damaged};
}

// One reading of the history: where from, when to give up, and what went wrong first.
struct Reading {
    QString file;
    std::function<bool()> stopped;
    ReadFailure failure;

    bool stop() const { return stopped && stopped(); }
};

// Hands each row of a statement that `ran` to `row`. False when it did not run, when its
// rows could not all be read (damage ends them early, as if there were no more) or when
// the reading was given up; a failure is kept in the reading, the first one only.
template <typename Row> bool each_row(QSqlQuery& q, bool ran, Row row, Reading& reading) {
    bool whole = ran;
    for (int n = 1; whole && q.next(); ++n) {
        if (n % 4096 == 0 && reading.stop())
            return false;
        row(q);
    }
    if (q.lastError().isValid()) {
        if (!reading.failure)
            reading.failure = failure_of(reading.file, q.lastError());
        return false;
    }
    return whole && !reading.stop();
}

template <typename Row>
bool read_rows(QSqlQuery& q, const QString& statement, const QVariantList& values, Row row,
               Reading& reading) {
    return each_row(q, run_select(q, statement, values), row, reading);
}

// One table into its file, held back until committed.
bool write_table(QSqlDatabase db, const QString& table, platform::FileReplacement& out,
                 QString& error) {
    platform::Result written = out.open();
    QByteArray chunk;
    const auto add = [&](const QStringList& fields) {
        chunk += csv_record(fields);
        if (chunk.size() >= 256 * 1024) {
            if (written)
                written = out.write(chunk);
            chunk.clear();
        }
    };
    if (!written) {
        error = written.error;
        return false;
    }
    QSqlQuery q(db);
    const bool ran = run_select(
        q, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY id"), {});
    const QSqlRecord columns = q.record();
    QStringList fields;
    for (int c = 0; c < columns.count(); ++c)
        fields << columns.fieldName(c);
    add(fields);
    Reading reading{db.databaseName(), [&] { return !written; }, {}};
    const bool whole = each_row(
        q, ran,
        [&](const QSqlQuery& row) {
            fields.clear();
            for (int c = 0; c < columns.count(); ++c)
                fields << row.value(c).toString();
            add(fields);
        },
        reading);
    if (reading.failure)
        error = reading.failure.text;
    if (written)
        written = out.write(chunk);
    if (!written)
        error = written.error;
    return whole && written;
}

bool commit(platform::FileReplacement& out, QString& error) {
    const platform::Result committed = out.commit();
    if (!committed)
        error = committed.error;
    return bool(committed);
}

// The figures of each question, gathered answer by answer.
class FigureTally {
public:
    void add_answer(qint64 id, int key, const QString& keyless_name, qint64 ms, int errors,
                    const QString& error_details) {
        Tally& t = m_tallies[question(key, keyless_name)];
        t.first_id = qMin(t.first_id, id);
        t.last_id = qMax(t.last_id, id);
        t.times << ms;
        if (errors > 0) {
            ++t.wrong;
            count_wrong(t.wrong_counts, error_details);
        } else if (!t.figures.best_ms || ms < *t.figures.best_ms) {
            t.figures.best_ms = ms;
        }
    }

    // The ids of each question's latest answer, for a statement.
    QString latest_answers() {
        QStringList ids{QStringLiteral("0")};
        for (qsizetype i = 0; i < m_tallies.size(); ++i) {
            m_latest.insert(m_tallies[i].last_id, i);
            ids << QString::number(m_tallies[i].last_id);
        }
        return ids.join(QLatin1Char(','));
    }

    void add_name(qint64 id, const QString& name) {
        if (const auto latest = m_latest.constFind(id); latest != m_latest.cend())
            m_tallies[*latest].figures.name = name;
    }

    // In the order first answered.
    QList<QuestionFigures> figures() {
        std::sort(m_tallies.begin(), m_tallies.end(),
                  [](const Tally& a, const Tally& b) { return a.first_id < b.first_id; });
        QList<QuestionFigures> result;
        result.reserve(m_tallies.size());
        for (Tally& t : m_tallies) {
            QuestionFigures& f = t.figures;
            f.answers = int(t.times.size());
            f.median_ms = median_of(std::move(t.times));
            f.error_rate = double(t.wrong) / f.answers;
            f.most_frequent_wrong = most_frequent_of(t.wrong_counts);
            result << std::move(f);
        }
        return result;
    }

private:
    struct Tally {
        QuestionFigures figures;
        qint64 first_id = std::numeric_limits<qint64>::max();
        qint64 last_id = 0;
        QList<qint64> times;
        int wrong = 0;
        QHash<QString, int> wrong_counts;
    };

    // Keyed answers are nearly all of them: they are told apart by number, not by text.
    qsizetype question(int key, const QString& keyless_name) {
        if (key > 0) {
            auto found = m_by_key.constFind(key);
            if (found == m_by_key.cend())
                found = m_by_key.insert(key, add_question(key, QString()));
            return *found;
        }
        auto found = m_by_name.constFind(keyless_name);
        if (found == m_by_name.cend())
            found = m_by_name.insert(keyless_name, add_question(0, keyless_name));
        return *found;
    }

    qsizetype add_question(int key, const QString& keyless_name) {
        Tally t;
        t.figures.identity = question_identity(key, keyless_name);
        t.figures.question_key = key;
        m_tallies << std::move(t);
        return m_tallies.size() - 1;
    }

    QList<Tally> m_tallies;
    QHash<int, qsizetype> m_by_key;
    QHash<QString, qsizetype> m_by_name;
    QHash<qint64, qsizetype> m_latest;
};

// The figures of the answers a filter selects, read on this connection. Gives up with
// nothing as soon as the reading is given up or fails.
QList<QuestionFigures> figures_from(QSqlDatabase db, const HistoryFilter& filter,
                                    Reading& reading) {
    QVariantList values;
    const QString clause = filter_clause(filter, values);
    const QString select = QStringLiteral("SELECT a.id, a.question_key, a.time_ms, a.errors, "
                                          "CASE WHEN a.errors > 0 THEN a.error_details END, %1 "
                                          "FROM runs r JOIN answers a ON a.run_id = r.id");
    QSqlQuery q(db);
    FigureTally tally;
    // Each answer of a statement that selects id, key, time, errors, error details (of
    // wrong answers) and name (of keyless answers).
    const auto add_answer = [&tally](const QSqlQuery& a) {
        tally.add_answer(a.value(0).toLongLong(), a.value(1).toInt(), a.value(5).toString(),
                         a.value(2).toLongLong(), a.value(3).toInt(), a.value(4).toString());
    };
    // Answers with a key apart from the few without, whose names would take the reading
    // off the index.
    if (!read_rows(q,
                   select.arg(QStringLiteral("NULL")) + clause +
                       QStringLiteral(" AND a.question_key IS NOT NULL"),
                   values, add_answer, reading) ||
        !read_rows(q,
                   select.arg(QStringLiteral("a.question_name")) + clause +
                       QStringLiteral(" AND a.question_key IS NULL"),
                   values, add_answer, reading))
        return {};
    // Each question under the name of its latest answer.
    if (!read_rows(
            q,
            QStringLiteral("SELECT id, question_name FROM answers WHERE id IN (") +
                tally.latest_answers() + QStringLiteral(")"),
            {},
            [&tally](const QSqlQuery& a) {
                tally.add_name(a.value(0).toLongLong(), a.value(1).toString());
            },
            reading))
        return {};
    return tally.figures();
}

// The attempts of every question with a key, gathered run by run in the order the runs
// started, as question_histories() gathers them from all the answers.
class AttemptTally {
public:
    // A question's answers in one run, or in runs started at the same instant, make one
    // attempt; `run_position` is the run's place in start order.
    void add_answer(qint64 run_id, int run_position, const QDateTime& when, int key, qint64 ms,
                    int errors) {
        auto found = m_by_key.constFind(key);
        if (found == m_by_key.cend()) {
            found = m_by_key.insert(key, m_questions.size());
            m_questions.append(Question{{QString::number(key), key, QString(), {}},
                                        run_id,
                                        run_position,
                                        std::numeric_limits<int>::max(),
                                        run_id});
        }
        Question& q = m_questions[*found];
        q.last_run = run_id;
        QList<Attempt>& attempts = q.history.attempts;
        if (!attempts.isEmpty() && attempts.last().when == when) {
            attempts.last().time_ms = qMax(attempts.last().time_ms, ms);
            attempts.last().errors += errors;
        } else {
            attempts << Attempt{when, ms, errors};
        }
    }

    // The runs whose answers decide a question's place (its first) and name (its last).
    QString deciding_runs() const {
        QStringList ids{QStringLiteral("0")};
        for (const Question& q : m_questions)
            ids << QString::number(q.first_run) << QString::number(q.last_run);
        return ids.join(QLatin1Char(','));
    }

    // One answer of a deciding run; its answers come in answer order.
    void add_deciding_answer(qint64 run_id, int number, int key, const QString& name) {
        const auto found = m_by_key.constFind(key);
        if (found == m_by_key.cend())
            return;
        Question& q = m_questions[*found];
        if (run_id == q.first_run)
            q.first_number = qMin(q.first_number, number);
        if (run_id == q.last_run)
            q.history.name = name;
    }

    // In the order first asked.
    QList<QuestionHistory> histories() {
        std::sort(m_questions.begin(), m_questions.end(), [](const Question& a, const Question& b) {
            return std::pair(a.first_position, a.first_number) <
                   std::pair(b.first_position, b.first_number);
        });
        QList<QuestionHistory> result;
        result.reserve(m_questions.size());
        for (Question& q : m_questions)
            result << std::move(q.history);
        return result;
    }

private:
    struct Question {
        QuestionHistory history;
        qint64 first_run = 0;
        int first_position = 0;
        int first_number = 0;
        qint64 last_run = 0;
    };

    QList<Question> m_questions;
    QHash<int, qsizetype> m_by_key;
};

// The histories of the questions with a key in the runs a filter selects, read on this
// connection through the runs' and the figures' indexes: no answer's texts but those of
// the few runs that place and name a question. Gives up with nothing as soon as the
// reading is given up or fails.
QList<QuestionHistory> keyed_histories_from(QSqlDatabase db, const HistoryFilter& filter,
                                            Reading& reading) {
    QVariantList values;
    const QString clause = filter_clause(filter, values);
    QSqlQuery q(db);
    QHash<qint64, QDateTime> started;
    if (!read_rows(
            q, QStringLiteral("SELECT r.id, r.started FROM runs r") + clause, values,
            [&started](const QSqlQuery& r) {
                started.insert(r.value(0).toLongLong(), time_from(r.value(1).toString()));
            },
            reading))
        return {};
    AttemptTally tally;
    qint64 run_id = 0;
    int position = 0;
    QDateTime when;
    const auto add_answer = [&](const QSqlQuery& a) {
        if (const qint64 id = a.value(0).toLongLong(); id != run_id) {
            run_id = id;
            when = started.value(id);
            ++position;
        }
        tally.add_answer(run_id, position, when, a.value(1).toInt(), a.value(2).toLongLong(),
                         a.value(3).toInt());
    };
    if (!read_rows(q,
                   QStringLiteral("SELECT r.id, a.question_key, a.time_ms, a.errors "
                                  "FROM runs r JOIN answers a ON a.run_id = r.id") +
                       clause + QStringLiteral(" AND a.question_key > 0 ORDER BY r.started, r.id"),
                   values, add_answer, reading) ||
        !read_rows(
            q,
            QStringLiteral("SELECT run_id, number, question_key, question_name "
                           "FROM answers WHERE question_key > 0 AND run_id IN (") +
                tally.deciding_runs() + QStringLiteral(") ORDER BY run_id, number, id"),
            {},
            [&tally](const QSqlQuery& a) {
                tally.add_deciding_answer(a.value(0).toLongLong(), a.value(1).toInt(),
                                          a.value(2).toInt(), a.value(3).toString());
            },
            reading))
        return {};
    return tally.histories();
}

// Runs read(database) on a read-only connection of its own to the reading's file, for any
// thread.
template <typename Read>
auto on_own_connection(Reading& reading, Read read) -> decltype(read(QSqlDatabase())) {
    const QString name = store::unique_connection_name(QStringLiteral("history"));
    decltype(read(QSqlDatabase())) result{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(reading.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            result = read(db);
            db.close();
        } else {
            reading.failure = failure_of(reading.file, db.lastError());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// read(database, reading) on a connection of its own, for any thread; what failed goes to
// `failure`.
template <typename Read>
auto read_away(const QString& file, const std::function<bool()>& stopped, ReadFailure* failure,
               Read read) {
    Reading reading{file, stopped, {}};
    auto result = on_own_connection(reading, [&](QSqlDatabase db) { return read(db, reading); });
    if (failure)
        *failure = reading.failure;
    return result;
}

// The rows of a statement, each made by `make`; nothing when they could not all be read.
template <typename Make>
auto list_of(QSqlDatabase db, const QString& statement, const QVariantList& values, Make make,
             Reading& reading) {
    QList<std::invoke_result_t<Make, const QSqlQuery&>> rows;
    QSqlQuery q(db);
    if (!read_rows(
            q, statement, values, [&](const QSqlQuery& r) { rows << make(r); }, reading))
        rows.clear();
    return rows;
}

} // namespace

// A full integrity check reads the whole file and grows with the history, so opening
// looks at the header and the schema; damage deeper down shows as a failed write.
bool HistoryStore::is_sound(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3", 16))
        return false;
    f.close();
    const QString name = store::unique_connection_name(QStringLiteral("history"));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

HistoryStore::HistoryStore(const QString& file)
    : m_file(file), m_connection(store::unique_connection_name(QStringLiteral("history"))) {}

HistoryStore::~HistoryStore() {
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString HistoryStore::file_in(const QString& program_folder) {
    return platform::resolve_path(program_folder, QStringLiteral("History/history.db"));
}

QSqlDatabase HistoryStore::database() const {
    return QSqlDatabase::database(m_connection, false);
}

void HistoryStore::tell(const QString& text) {
    m_notice = m_notice.isEmpty() ? text : m_notice + QLatin1Char('\n') + text;
}

QString HistoryStore::take_notice() {
    return std::exchange(m_notice, QString());
}

bool HistoryStore::open_file(bool read_only) {
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.close();
    db.setDatabaseName(m_file);
    db.setConnectOptions(read_only ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    if (!db.open())
        return false;
    if (read_only)
        return true;
    // The history is the program's own file, never copied with a group: a write-ahead log
    // lets a run be kept without waiting for the disk, and a crash loses at most the last
    // runs, never the file.
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) &&
           q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

bool HistoryStore::create_schema() {
    QSqlDatabase db = database();
    QSqlQuery q(db);
    for (const char* statement : schema)
        if (!q.exec(QLatin1String(statement)))
            return false;
    // Also the proof that the file can be written: SQLite falls back to reading a file
    // it may not write without saying so.
    return q.exec(QStringLiteral("PRAGMA user_version = 1"));
}

bool HistoryStore::has_schema() const {
    QSqlQuery q(database());
    return q.exec(QStringLiteral("SELECT ") + QLatin1String(run_columns) +
                  QStringLiteral(" FROM runs LIMIT 0")) &&
           q.exec(QStringLiteral("SELECT ") + QLatin1String(answer_columns) +
                  QStringLiteral(" FROM answers LIMIT 0"));
}

bool HistoryStore::set_aside_damaged() {
    const QFileInfo info(m_file);
    const QString aside = info.dir().filePath(
        info.completeBaseName() + QStringLiteral("-damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
        QStringLiteral(".db"));
    if (!QFile::rename(m_file, aside))
        return false;
    // Its journal or log goes with it, or the new file would be read through them.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (QFile::exists(m_file + QLatin1String(suffix)))
            QFile::rename(m_file + QLatin1String(suffix), aside + QLatin1String(suffix));
    tell(QStringLiteral("The history file was damaged. It was kept as ") + aside +
         QStringLiteral(" and a new history was started."));
    return true;
}

HistoryStore::State HistoryStore::open() {
    if (m_state != State::Closed)
        return m_state;
    m_state = State::Unavailable;
    const QFileInfo info(m_file);
    // An empty file is a history whose making was cut short; SQLite makes it anew.
    if (info.exists() && info.size() > 0 && !is_sound(m_file) && !set_aside_damaged()) {
        m_not_kept = QStringLiteral("the history file ") + m_file +
                     QStringLiteral(" is damaged and could not be set aside");
        tell(QStringLiteral("The history file ") + m_file +
             QStringLiteral(" is damaged and could not be set aside. Runs are not kept."));
        return m_state;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        m_not_kept = QStringLiteral("the history folder ") + info.absolutePath() +
                     QStringLiteral(" could not be created");
        tell(QStringLiteral("The history folder ") + info.absolutePath() +
             QStringLiteral(" could not be created. Runs are not kept."));
        return m_state;
    }
    if (open_file(false) && create_schema()) {
        m_state = State::Ready;
        return m_state;
    }
    if (QFileInfo::exists(m_file) && open_file(true) && has_schema()) {
        m_state = State::ReadOnly;
        m_not_kept = QStringLiteral("the history file ") + m_file + QStringLiteral(" is read-only");
        tell(QStringLiteral("The history file ") + m_file +
             QStringLiteral(" is read-only. Runs are shown but new runs are not kept."));
        return m_state;
    }
    database().close();
    m_not_kept =
        QStringLiteral("the history file ") + m_file + QStringLiteral(" could not be opened");
    tell(QStringLiteral("The history file ") + m_file +
         QStringLiteral(" could not be opened. Runs are not kept."));
    return m_state;
}

HistoryStore::State HistoryStore::start_anew() {
    if (QSqlDatabase::contains(m_connection))
        database().close();
    m_state = State::Closed;
    m_read_failure = {};
    if (!set_aside_damaged())
        tell(QStringLiteral("The history file ") + m_file +
             QStringLiteral(" could not be set aside and is used as it is."));
    return open();
}

platform::Result HistoryStore::write_run(const HistoryRecord& record) {
    if (m_state != State::Ready) {
        const QString why =
            QStringLiteral("This run could not be kept in the history: ") +
            (m_not_kept.isEmpty() ? QStringLiteral("the history is not open") : m_not_kept) +
            QLatin1Char('.');
        // When this run's opening of the history has just said why, once is enough.
        if (m_notice.isEmpty())
            tell(why);
        return platform::Result::failure(why);
    }
    QSqlDatabase db = database();
    QSqlQuery q(db);
    const HistoryRun& r = record.run;
    bool ok = db.transaction() &&
              q.prepare(QStringLiteral("INSERT INTO runs (") + QLatin1String(run_columns) +
                        QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    if (ok) {
        for (const QVariant& v :
             {text_value(r.group), QVariant(r.test_key), text_value(r.test_name),
              text_value(r.kind), text_value(r.mode), text_value(r.order),
              QVariant(time_text(r.started)), QVariant(r.question_total), QVariant(r.answered),
              QVariant(r.correct), QVariant(r.errors), QVariant(r.elapsed_ms),
              QVariant(r.test_time_ms),
              r.rating ? QVariant(*r.rating) : QVariant(QMetaType(QMetaType::Double))})
            q.addBindValue(v);
        ok = q.exec();
    }
    const QVariant run_id = q.lastInsertId();
    ok = ok && q.prepare(QStringLiteral("INSERT INTO answers (") + QLatin1String(answer_columns) +
                         QStringLiteral(") VALUES (?,?,?,?,?,?,?,?)"));
    for (const HistoryAnswer& a : record.answers) {
        if (!ok)
            break;
        q.bindValue(0, run_id);
        q.bindValue(1, a.number);
        q.bindValue(2, a.question_key > 0 ? QVariant(a.question_key)
                                          : QVariant(QMetaType(QMetaType::Int)));
        q.bindValue(3, text_value(a.question_name));
        q.bindValue(4, text_value(a.expected));
        q.bindValue(5, a.time_ms);
        q.bindValue(6, a.errors);
        q.bindValue(7, text_value(a.error_details));
        ok = q.exec();
    }
    if (ok && db.commit())
        return platform::Result::success();
    const QSqlError error = q.lastError().isValid() ? q.lastError() : db.lastError();
    db.rollback();
    const QString why =
        QStringLiteral("This run could not be kept in the history: ") + store::engine_words(error);
    tell(why);
    return platform::Result::failure(why, error.nativeErrorCode().toInt());
}

void HistoryStore::note(const ReadFailure& failure) const {
    // A history that could not be opened has said so already; it has nothing to read.
    const bool open = m_state == State::Ready || m_state == State::ReadOnly;
    if (open && failure && !m_read_failure)
        m_read_failure = failure;
}

ReadFailure HistoryStore::take_read_failure() {
    return std::exchange(m_read_failure, ReadFailure());
}

// read(reading) on the history's own connection; what failed is noted for the user.
template <typename Read> auto HistoryStore::noted(Read read) const {
    Reading reading{m_file, {}, {}};
    auto result = read(reading);
    note(reading.failure);
    return result;
}

QList<HistoryTest> HistoryStore::tests() const {
    // The name and kind come from the test's latest run (SQLite takes the bare columns
    // from the row that holds the maximum).
    return noted([this](Reading& reading) {
        return list_of(
            database(),
            QStringLiteral("SELECT group_name, test_key, kind, test_name, MAX(started) "
                           "FROM runs GROUP BY group_name, test_key "
                           "ORDER BY group_name, test_name COLLATE NOCASE"),
            {},
            [](const QSqlQuery& t) {
                return HistoryTest{t.value(0).toString(), t.value(1).toInt(), t.value(2).toString(),
                                   t.value(3).toString()};
            },
            reading);
    });
}

QList<RunPoint> HistoryStore::runs(const HistoryFilter& filter) const {
    QVariantList values;
    const QString clause = filter_clause(filter, values);
    return noted([&](Reading& reading) {
        return list_of(
            database(),
            QStringLiteral("SELECT r.id, r.started, r.rating, r.answered, r.test_time_ms "
                           "FROM runs r") +
                clause + QStringLiteral(" ORDER BY r.started, r.id"),
            values,
            [](const QSqlQuery& r) {
                RunPoint p;
                p.id = r.value(0).toLongLong();
                p.started = time_from(r.value(1).toString());
                if (!r.isNull(2))
                    p.rating = r.value(2).toDouble();
                p.answered = r.value(3).toInt();
                p.test_time_ms = r.value(4).toLongLong();
                return p;
            },
            reading);
    });
}

QList<AnswerPoint> HistoryStore::answers(const HistoryFilter& filter) const {
    QVariantList values;
    const QString clause = filter_clause(filter, values);
    return noted([&](Reading& reading) {
        return list_of(
            database(),
            QStringLiteral("SELECT a.run_id, a.question_key, a.question_name, a.expected, "
                           "a.time_ms, a.errors, a.error_details "
                           "FROM runs r JOIN answers a ON a.run_id = r.id") +
                clause + QStringLiteral(" ORDER BY r.started, r.id, a.number"),
            values,
            [](const QSqlQuery& r) {
                return AnswerPoint{r.value(0).toLongLong(), r.value(1).toInt(),
                                   r.value(2).toString(),   r.value(3).toString(),
                                   r.value(4).toLongLong(), r.value(5).toInt(),
                                   r.value(6).toString()};
            },
            reading);
    });
}

QList<QuestionFigures> HistoryStore::question_figures(const HistoryFilter& filter) const {
    return noted([&](Reading& reading) { return figures_from(database(), filter, reading); });
}

QList<QuestionFigures> HistoryStore::read_question_figures(const QString& file,
                                                           const HistoryFilter& filter,
                                                           const std::function<bool()>& stopped,
                                                           ReadFailure* failure) {
    return read_away(file, stopped, failure, [&](QSqlDatabase db, Reading& reading) {
        return figures_from(db, filter, reading);
    });
}

QList<QuestionHistory> HistoryStore::keyed_histories(const HistoryFilter& filter) const {
    return noted(
        [&](Reading& reading) { return keyed_histories_from(database(), filter, reading); });
}

QList<QuestionHistory> HistoryStore::read_keyed_histories(const QString& file,
                                                          const HistoryFilter& filter,
                                                          const std::function<bool()>& stopped,
                                                          ReadFailure* failure) {
    return read_away(file, stopped, failure, [&](QSqlDatabase db, Reading& reading) {
        return keyed_histories_from(db, filter, reading);
    });
}

qint64 HistoryStore::answer_count(const HistoryFilter& filter) const {
    QVariantList values;
    const QString clause = filter_clause(filter, values);
    return noted([&](Reading& reading) {
               return list_of(
                   database(), QStringLiteral("SELECT total(r.answered) FROM runs r") + clause,
                   values, [](const QSqlQuery& r) { return qint64(r.value(0).toDouble()); },
                   reading);
           })
        .value(0);
}

// Both files are written whole before either is put in place, so a failure leaves any
// earlier export as it was.
platform::Result HistoryStore::export_csv(const QString& runs_file,
                                          const QString& answers_file) const {
    QString reason;
    platform::FileReplacement runs(runs_file);
    platform::FileReplacement answers(answers_file);
    if (write_table(database(), QStringLiteral("runs"), runs, reason) &&
        write_table(database(), QStringLiteral("answers"), answers, reason) &&
        commit(runs, reason) && commit(answers, reason))
        return platform::Result::success();
    return platform::Result::failure(reason);
}

} // namespace results
