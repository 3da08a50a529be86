/*
 * Checks the results history end to end: each test writes runs into a HistoryStore file in a fresh
 * temporary folder, building them from compact answer strings into result sheets and contexts at a
 * fixed UTC instant. It then reads them back through a separate read-only SQLite connection, the
 * store's own readers, the figures loader, CSV export and the figure and schedule functions.
 * Helpers flatten query rows, figures and keyed histories into "|"-joined strings, so a whole
 * result compares in one QCOMPARE. Missing, empty, damaged and read-only files are made on disk
 * first, so opening, notices and read failures are checked as the store meets them.
 */
#include "results/HistoryCsv.h"
#include "results/HistoryRecord.h"
#include "results/HistoryStore.h"
#include "results/QuestionFigures.h"
#include "results/QuestionFiguresLoader.h"
#include "results/ReviewSchedule.h"
#include "support/DamagedHistory.h"
#include "support/FileSizeLimit.h"
#include "support/FileTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace results;

namespace {

// Every run time is built from this fixed UTC instant, so the stored start text is the same in any
// time zone, as the expected run rows with their trailing Z need.
const QDateTime day_zero(QDate(2026, 3, 2), QTime(7, 30), Qt::UTC);

// Fractional days become milliseconds, truncated toward zero by the cast: at_day(1.25) is
// 108000000 ms, thirty hours after day_zero, and a negative day goes back before it.
QDateTime at_day(double day) {
    return day_zero.addMSecs(qint64(day * 86400000.0));
}

// "question/seconds/errors/details" per answer, in answer order.
ResultSheet sheet_of(const QStringList& answers, const QString& question_count,
                     const QString& elapsed) {
    // Worked trace: "B/3.5/1/Ctrl+N" given as the second answer becomes row number 2 with 3500 ms,
    // 1 error, expected "Ctrl+B", details "Ctrl+N" and question key 11, which is how the expected
    // answer rows of run_rows_follow_the_sheet_data come about.
    ResultSheet sheet;
    sheet.sheet_begin_run(ResultSheet::key_test_title("Orders"));
    sheet.sheet_set_question_count(question_count.toInt());
    int n = 0;
    for (const QString& a : answers) {
        // Each answer needs at least its first three '/'-separated parts; the fourth, the details,
        // reads as empty when absent through p.value(3).
        const QStringList p = a.split('/');
        ++n;
        DetailRow row{p[0], qRound64(p[1].toDouble() * 1000), p[2].toInt(), "Ctrl+" + p[0].left(1),
                      p.value(3)};
        // Keys count up from 10 at a question starting with A: B gives 11 and J gives 19.
        row.question_key = 10 + p[0].at(0).unicode() - 'A';
        sheet.sheet_add_answer(n, row);
    }
    // Elapsed comes in seconds as text: "25.75" becomes 25750 ms, the elapsed_ms of the first
    // expected run row.
    sheet.sheet_set_elapsed(qRound64(elapsed.toDouble() * 1000));
    return sheet;
}

// Every context is group General, test key 7 named Orders of kind Keyboard; tests that need
// another test, group or name change the fields after the call, as runs_follow_the_filter does.
RunContext context_at(const QDateTime& when, const QString& mode = "Practice") {
    return RunContext{"General", 7, "Orders", "Keyboard", mode, false, when};
}

// Column values are joined with '|' and SQL NULL is written as the text NULL, so an empty string
// and a missing value stay apart; a statement that fails gives the single row "<error>", which no
// expected list holds.
QStringList rows_of(QSqlDatabase db, const QString& statement) {
    QStringList rows;
    QSqlQuery q(db);
    if (!q.exec(statement))
        return {"<error>"};
    while (q.next()) {
        QStringList fields;
        for (int c = 0; c < q.record().count(); ++c)
            fields << (q.isNull(c) ? "NULL" : q.value(c).toString());
        rows << fields.join('|');
    }
    return rows;
}

// Reads through a connection of its own, opened read-only on the file, so the check sees what
// reached the file. The handle lives in the inner block because removeDatabase expects no
// QSqlDatabase object of that connection to remain. Removing the "peek" name each time lets the
// next call add it again. A file that cannot be opened gives the single row "<cannot open>".
QStringList table_rows(const QString& file, const QString& statement) {
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        rows = db.open() ? rows_of(db, statement) : QStringList{"<cannot open>"};
        db.close();
    }
    QSqlDatabase::removeDatabase("peek");
    return rows;
}

// Read-only for whoever runs the test: root ignores file modes, so it gets the
// immutable flag instead.
bool set_read_only(const QString& path, bool on) {
    // Returns false when the mode or the flag cannot be set, and the caller then skips the test.
    if (geteuid() != 0)
        return QFile::setPermissions(path,
                                     on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
    return QProcess::execute("chattr", {on ? "+i" : "-i", path}) == 0;
}

// A missing file reads as a marker naming its path, so comparing two missing files still fails,
// each marker being different, instead of passing on two empty arrays.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll()
                                       : QByteArray("<missing " + path.toUtf8() + ">");
}

// "A=0:1000/0 1:900/1;B=..." — per question, the day of each run, its time and errors.
void histories_from(const QString& text, QList<AnswerPoint>& answers, QList<RunPoint>& runs) {
    // Run ids are handed out 1, 2, 3 in the order each day text is first met, across all
    // questions, so the same day in two questions is the same run: in "A=0:1000/0
    // 1:1000/1;B=1:500/0" day 1 is run 2 for both A and B, and two attempts on one day land in one
    // run.
    QMap<QString, qint64> run_of_day;
    for (const QString& question : text.split(';', Qt::SkipEmptyParts)) {
        const QString name = question.section('=', 0, 0);
        for (const QString& attempt : question.section('=', 1).split(' ', Qt::SkipEmptyParts)) {
            const QString day = attempt.section(':', 0, 0);
            if (!run_of_day.contains(day))
                run_of_day.insert(day, run_of_day.size() + 1);
            AnswerPoint a;
            a.run_id = run_of_day[day];
            a.question_name = name;
            // For the attempt "1:900/1" the time is the text between ':' and '/', 900, and the
            // errors are the text after '/', 1.
            a.time_ms = attempt.section(':', 1).section('/', 0, 0).toLongLong();
            a.errors = attempt.section('/', 1).toInt();
            answers << a;
        }
    }
    // One run per distinct day, started at_day of that day; the runs come out in QMap order of the
    // day text, not by id.
    for (auto it = run_of_day.cbegin(); it != run_of_day.cend(); ++it)
        runs << RunPoint{it.value(), at_day(it.key().toDouble()), {}, 0, 0};
}

// One line per question, every figure in it.
QStringList figure_rows(const QList<QuestionFigures>& figures) {
    // A question with no best time shows "-" in its place.
    QStringList rows;
    for (const QuestionFigures& f : figures)
        rows << QStringList{f.identity,
                            f.name,
                            QString::number(f.answers),
                            QString::number(f.median_ms),
                            f.best_ms ? QString::number(*f.best_ms) : "-",
                            QString::number(f.error_rate),
                            f.most_frequent_wrong}
                    .join('|');
    return rows;
}

// One line per question with a key, every attempt in it.
QStringList keyed_rows(const QList<QuestionHistory>& histories) {
    QStringList rows;
    for (const QuestionHistory& h : histories) {
        // Questions without a positive key are left out, so the rows cover keyed questions only;
        // each attempt reads as ISO time with milliseconds, time in ms and errors.
        if (h.question_key <= 0)
            continue;
        QStringList attempts;
        for (const Attempt& a : h.attempts)
            attempts << a.when.toString(Qt::ISODateWithMs) + "/" + QString::number(a.time_ms) +
                            "/" + QString::number(a.errors);
        rows << h.identity + "|" + QString::number(h.question_key) + "|" + h.name + "|" +
                    attempts.join(' ');
    }
    return rows;
}

} // namespace

// QtTest runs each private slot; a slot ending in _data supplies the rows for the slot of the same
// name without it.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void init();
    void run_rows_follow_the_sheet_data();
    void run_rows_follow_the_sheet();
    void a_missing_history_is_created_data();
    void a_missing_history_is_created();
    void a_damaged_history_is_set_aside_data();
    void a_damaged_history_is_set_aside();
    void a_read_only_history_still_shows_runs();
    void every_run_not_kept_is_told_data();
    void every_run_not_kept_is_told();
    void a_damaged_history_is_never_read_in_part_data();
    void a_damaged_history_is_never_read_in_part();
    void a_damaged_history_is_set_aside_on_request();
    void runs_follow_the_filter_data();
    void runs_follow_the_filter();
    void csv_export_matches_expected_files();
    void csv_export_is_complete_or_nothing_data();
    void csv_export_is_complete_or_nothing();
    void csv_fields_data();
    void csv_fields();
    void question_figures_of_answers();
    void figures_worked_out_away_answer_only_the_latest_request();
    void an_older_history_gets_the_figures_index();
    void schedule_data();
    void schedule();
    void keyed_histories_match_every_answer_data();
    void keyed_histories_match_every_answer();

private:
    // Made anew by init for each test function and each data row; replacing the pointer destroys
    // the previous QTemporaryDir, which removes its folder with every history file in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder path is passed with a trailing '/'; the tests expect the file at
    // History/history.db below the temporary folder.
    QString history_file() const { return HistoryStore::file_in(m_dir->path() + "/"); }
};

// QtTest calls this before every test function and before each of its data rows, so no row ever
// sees a history left by another.
void TestHistory::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// In the normal run, seven answers have no error (A, C, E, F, G, H, J), and the errors add up to
// 1+2+1 = 4. The answer times add up to 23.5 s, the test_time_ms of 23500 against 25750 elapsed.
// In the timed-out row, 12 and 4000 ms give 4012, with 3 errors and no correct answer.
void TestHistory::run_rows_follow_the_sheet_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<QStringList>("run");
    QTest::addColumn<QStringList>("rows");
    // Figures as the results window shows them: rating 4.36 for 7 of 10 right in 23.5 s.
    QTest::newRow("normal run")
        << QStringList{"A/2/0", "B/3.5/1/Ctrl+N", "C/1.25/0", "D/2.75/2/Ctrl+X, Ctrl+Z", "E/2/0",
                       "F/2/0", "G/3/0",          "H/2/0",    "I/2.5/1/Alt+F",           "J/2.5/0"}
        << "25.75"
        << QStringList{"General|7|Orders|Keyboard|Practice|Random|2026-03-02T07:30:00.000Z|10|10|7|"
                       "4|25750|23500|4.36"}
        << QStringList{"1|10|A|Ctrl+A|2000|0|",      "2|11|B|Ctrl+B|3500|1|Ctrl+N",
                       "3|12|C|Ctrl+C|1250|0|",      "4|13|D|Ctrl+D|2750|2|Ctrl+X, Ctrl+Z",
                       "5|14|E|Ctrl+E|2000|0|",      "6|15|F|Ctrl+F|2000|0|",
                       "7|16|G|Ctrl+G|3000|0|",      "8|17|H|Ctrl+H|2000|0|",
                       "9|18|I|Ctrl+I|2500|1|Alt+F", "10|19|J|Ctrl+J|2500|0|"};
    // Cut off by the time limit: only the answers given; more than half wrong is failed.
    QTest::newRow("timed out, failed")
        << QStringList{"A/0.012/1/Ctrl+N", "B/4/2/Ctrl+N, Ctrl+M"} << "10.00"
        << QStringList{"General|7|Orders|Keyboard|Practice|Random|2026-03-02T07:30:00.000Z|25|2|0|"
                       "3|10000|4012|NULL"}
        << QStringList{"1|10|A|Ctrl+A|12|1|Ctrl+N", "2|11|B|Ctrl+B|4000|2|Ctrl+N, Ctrl+M"};
    // No answers: every count is zero and the rating stays NULL, while elapsed still records the
    // full 10 s.
    QTest::newRow("timed out before the first answer")
        << QStringList{} << "10.00"
        << QStringList{"General|7|Orders|Keyboard|Practice|Random|2026-03-02T07:30:00.000Z|25|0|0|"
                       "0|10000|0|NULL"}
        << QStringList{};
}

void TestHistory::run_rows_follow_the_sheet() {
    QFETCH(QStringList, answers);
    QFETCH(QString, elapsed);
    QFETCH(QStringList, run);
    QFETCH(QStringList, rows);
    // Ten answers mean a full run of ten questions; any other count is taken as a run cut short
    // out of 25, matching question_total in the expected rows.
    const QString count = QString::number(answers.size() == 10 ? 10 : 25);
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    QVERIFY(
        history.write_run(history_record(sheet_of(answers, count, elapsed), context_at(day_zero))));
    // Both tables are read back through table_rows' own read-only connection, with answers in
    // insertion order by id.
    QCOMPARE(table_rows(history_file(),
                        "SELECT group_name, test_key, test_name, kind, mode, run_order, started, "
                        "question_total, answered, correct, errors, elapsed_ms, test_time_ms, "
                        "rating FROM runs"),
             run);
    QCOMPARE(table_rows(history_file(), "SELECT number, question_key, question_name, expected, "
                                        "time_ms, errors, error_details FROM answers ORDER BY id"),
             rows);
    // A write that succeeds leaves no notice to show.
    QCOMPARE(history.take_notice(), QString());
}

void TestHistory::a_missing_history_is_created_data() {
    QTest::addColumn<bool>("empty_file");
    // No file and no History folder: open has to make both.
    QTest::newRow("no file") << false;
    // A first start cut short between making the file and writing to it.
    QTest::newRow("empty file") << true;
}

void TestHistory::a_missing_history_is_created() {
    QFETCH(bool, empty_file);
    // A zero-length file where the history goes must be taken as a new history with no damaged
    // copy set aside, as the last check shows.
    if (empty_file)
        test_support::touch(history_file(), "");
    else
        QVERIFY(!QFile::exists(m_dir->path() + "/History"));
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    QVERIFY(QFile::exists(m_dir->path() + "/History/history.db"));
    QCOMPARE(history.take_notice(), QString());
    QVERIFY(history.tests().isEmpty());
    QVERIFY(
        history.write_run(history_record(sheet_of({"A/1/0"}, "1", "1.00"), context_at(day_zero))));
    QCOMPARE(history.tests().size(), 1);
    QCOMPARE(QDir(m_dir->path() + "/History").entryList({"history-damaged-*"}), QStringList());
}

void TestHistory::a_damaged_history_is_set_aside_data() {
    QTest::addColumn<QByteArray>("content");
    // Text that is not an SQLite file at all.
    QTest::newRow("not a database") << QByteArray("runs,answers\n1,2\n");
    // The 16-byte SQLite header text followed by 4080 filler bytes, so the file looks like a
    // database until its content is read.
    QTest::newRow("database header, garbage after")
        << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a');
}

void TestHistory::a_damaged_history_is_set_aside() {
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(m_dir->path() + "/History"));
    {
        QFile f(history_file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed at the end of the block, before the store opens it.
        f.write(content);
    }
    HistoryStore history(history_file());
    // Open still ends Ready: the damaged file is moved aside under a history-damaged-*.db name and
    // a new history is made at the original path.
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    const QStringList aside =
        QDir(m_dir->path() + "/History").entryList({"history-damaged-*.db"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // The set-aside copy holds the damaged bytes unchanged.
    QCOMPARE(file_bytes(m_dir->path() + "/History/" + aside[0]), content);
    const QString notice = history.take_notice();
    QVERIFY2(notice.contains("damaged") && notice.contains(aside[0]), qPrintable(notice));
    QCOMPARE(history.take_notice(), QString());
    // The new history keeps runs.
    QVERIFY(
        history.write_run(history_record(sheet_of({"A/1/0"}, "1", "1.00"), context_at(day_zero))));
    // The count is read from the file at the original path, so the run went into the new history.
    QCOMPARE(table_rows(history_file(), "SELECT count(*) FROM answers"), QStringList{"1"});
}

void TestHistory::a_read_only_history_still_shows_runs() {
    {
        // The store in this block is destroyed before the file is made read-only, so no connection
        // of it still holds the file.
        HistoryStore history(history_file());
        QCOMPARE(history.open(), HistoryStore::State::Ready);
        QVERIFY(history.write_run(
            history_record(sheet_of({"A/1/0", "B/2/0"}, "2", "3.00"), context_at(day_zero))));
    }
    if (!set_read_only(history_file(), true))
        QSKIP("this file system cannot make a file read-only for this user");
    // Undoes the read-only state however the test leaves, so the temporary folder can be removed;
    // an immutable file cannot be deleted even by root.
    auto restore = qScopeGuard([&] { set_read_only(history_file(), false); });
    HistoryStore history(history_file());
    // Opening a file that cannot be written gives ReadOnly rather than a failure, together with a
    // notice saying why.
    QCOMPARE(history.open(), HistoryStore::State::ReadOnly);
    const QString notice = history.take_notice();
    QVERIFY2(notice.contains("read-only"), qPrintable(notice));
    QVERIFY(
        !history.write_run(history_record(sheet_of({"C/1/0"}, "1", "1.00"), context_at(day_zero))));
    // The lost run gets a notice of its own naming the file, apart from the one given on open.
    QCOMPARE(history.take_notice(), "This run could not be kept in the history: the history file " +
                                        history_file() + " is read-only.");
    QCOMPARE(history.tests().size(), 1);
    // An empty mode and zero days select every run of the test, as the first row of
    // runs_follow_the_filter shows; day_zero is the moment days would count back from.
    const HistoryFilter all{"General", 7, {}, 0, day_zero};
    QCOMPARE(history.runs(all).size(), 1);
    QCOMPARE(history.answers(all).size(), 2);
}

void TestHistory::every_run_not_kept_is_told_data() {
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("first");  // what the first lost run is told
    QTest::addColumn<QString>("others"); // what each further one is told
    QTest::newRow("writes fail") << "write"
                                 << "This run could not be kept in the history: "
                                 << "This run could not be kept in the history: ";
    QTest::newRow("history cannot be made")
        << "folder"
        << "could not be created. Runs are not kept."
        << "This run could not be kept in the history: the history folder ";
}

// A lost run is never silent: the first one, and every one after it.
void TestHistory::every_run_not_kept_is_told() {
    QFETCH(QString, trouble);
    QFETCH(QString, first);
    QFETCH(QString, others);
    // A plain file takes the History path, so the folder, and with it the history, cannot be made.
    if (trouble == "folder")
        test_support::touch(m_dir->path() + "/History", "a file where the folder goes");
    HistoryStore history(history_file());
    // Open's result is not checked: in the folder case it fails, and the test is about what each
    // write then reports.
    history.open();
    if (trouble == "write")
        QSqlQuery(history.database()).exec("DROP TABLE answers");
    const HistoryRecord record =
        history_record(sheet_of({"A/1/0"}, "1", "1.00"), context_at(day_zero));
    for (int run = 1; run <= 3; ++run) {
        // Opening again before each write must neither clear the trouble nor silence the notice.
        history.open(); // as the results window does for each run
        QVERIFY(!history.write_run(record));
        const QString notice = history.take_notice();
        // Each notice must be a single line. In the folder case the first lost run is told that
        // the history could not be created, and each later one that the run was not kept.
        QVERIFY2(notice.contains(run == 1 ? first : others) && notice.count('\n') == 0,
                 qPrintable(QString("run %1: %2").arg(run).arg(notice)));
    }
    if (trouble == "write")
        QCOMPARE(table_rows(history_file(), "SELECT count(*) FROM runs"), QStringList{"0"});
}

void TestHistory::a_damaged_history_is_never_read_in_part_data() {
    QTest::addColumn<QString>("reading");
    QTest::newRow("answers") << "answers";
    QTest::newRow("question figures") << "figures";
    QTest::newRow("question figures, away") << "figures away";
    QTest::newRow("keyed histories") << "keyed";
    QTest::newRow("keyed histories, away") << "keyed away";
}

// Damage deeper in the file than opening looks: the readings that meet it give nothing
// and say why, rather than the part before the damage.
void TestHistory::a_damaged_history_is_never_read_in_part() {
    QFETCH(QString, reading);
    // The helper writes a history whose run rows read fine but which is damaged further in, past
    // what open checks.
    QVERIFY(test_support::write_damaged_history(history_file()));
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    const HistoryFilter all{"General", 7, {}, 0, QDateTime::currentDateTime()};
    QCOMPARE(history.runs(all).size(), 20); // the runs themselves are sound
    QVERIFY(!history.take_read_failure());
    ReadFailure failure;
    qsizetype read = -1;
    // A cancel check that never asks to stop, so the away readings run to the end; one that
    // returns true gives no rows, as keyed_histories_match_every_answer shows.
    const auto never = [] { return false; };
    // The store's own readings record their failure for take_read_failure, while the away
    // readings, given only the file path, fill the failure passed to them; the check after the
    // chain gathers both into failure.
    if (reading == "answers")
        read = history.answers(all).size();
    else if (reading == "figures")
        read = history.question_figures(all).size();
    else if (reading == "keyed")
        read = history.keyed_histories(all).size();
    else if (reading == "figures away")
        read = HistoryStore::read_question_figures(history_file(), all, never, &failure).size();
    else
        read = HistoryStore::read_keyed_histories(history_file(), all, never, &failure).size();
    if (!reading.endsWith("away"))
        failure = history.take_read_failure();
    // Nothing is returned at all, not even the rows before the damage.
    QCOMPARE(read, 0);
    QVERIFY(failure.damaged);
    QVERIFY2(failure.text.startsWith("The history file " + history_file() +
                                     " could not be read: it is damaged ("),
             qPrintable(failure.text));
    QVERIFY(!history.take_read_failure()); // told once
}

void TestHistory::a_damaged_history_is_set_aside_on_request() {
    QVERIFY(test_support::write_damaged_history(history_file()));
    // The size is taken before the store opens, to compare with the set-aside copy.
    const qint64 damaged_size = QFileInfo(history_file()).size();
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    // The file opened Ready, so only this request moves it aside and starts an empty history in
    // its place.
    QCOMPARE(history.start_anew(), HistoryStore::State::Ready);
    const QStringList aside =
        QDir(m_dir->path() + "/History").entryList({"history-damaged-*.db"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    const QByteArray kept = file_bytes(m_dir->path() + "/History/" + aside[0]);
    QCOMPARE(kept.size(), damaged_size);
    // The copy matches the damaged file in size and still holds a run of 4096 0xff bytes, so it is
    // the old content rather than a new empty history.
    QVERIFY(kept.contains(QByteArray(4096, '\xff')));
    QVERIFY(history.take_notice().contains(aside[0]));
    QVERIFY(history.tests().isEmpty());
    QVERIFY(
        history.write_run(history_record(sheet_of({"A/1/0"}, "1", "1.00"), context_at(day_zero))));
    QCOMPARE(history.tests().size(), 1);
    // Reading the new history afterwards records no failure.
    QVERIFY(!history.take_read_failure());
}

void TestHistory::runs_follow_the_filter_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("test_key");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("runs"); // in time order
    // The runs written below get ids 1 to 6 in write order, listed by age in days: run 1 at 40
    // (Practice), 2 at 20 (Test), 3 at 3 (Practice) and 4 at 1 (Test), all key 7 in General. Run 5
    // is 2 days old with key 8, and run 6 is 2 days old in group Desk.
    QTest::newRow("all of one test")
        << "General" << 7 << "" << 0 << QStringList{"1", "2", "3", "4"};
    // Mode Test picks runs 2 and 4, and GENERAL still matches General, so the group compares
    // regardless of case.
    QTest::newRow("group in other case") << "GENERAL" << 7 << "Test" << 0 << QStringList{"2", "4"};
    // The Practice runs of this test are 1 and 3; only run 3, three days old, is within seven
    // days.
    QTest::newRow("practice, last 7 days") << "General" << 7 << "Practice" << 7 << QStringList{"3"};
    // Ages 20, 3 and 1 fall within thirty days; run 1, at 40 days, does not.
    QTest::newRow("last 30 days") << "General" << 7 << "" << 30 << QStringList{"2", "3", "4"};
    QTest::newRow("other test") << "General" << 8 << "" << 0 << QStringList{"5"};
    QTest::newRow("other group") << "Desk" << 7 << "" << 0 << QStringList{"6"};
}

void TestHistory::runs_follow_the_filter() {
    QFETCH(QString, group);
    QFETCH(int, test_key);
    QFETCH(QString, mode);
    QFETCH(int, days);
    QFETCH(QStringList, runs);
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    // now is sixty days after day_zero, so even the oldest run, 40 days back, starts after
    // day_zero.
    const QDateTime now = at_day(60);
    const struct {
        double age;
        const char* mode;
        int key;
        const char* group;
    } written[] = {{40, "Practice", 7, "General"}, {20, "Test", 7, "General"},
                   {3, "Practice", 7, "General"},  {1, "Test", 7, "General"},
                   {2, "Practice", 8, "General"},  {2, "Practice", 7, "Desk"}};
    for (const auto& r : written) {
        // Each run starts its age in days before now; the test key and group are then changed on
        // the context.
        RunContext c = context_at(now.addMSecs(-qint64(r.age * 86400000)), r.mode);
        c.test_key = r.key;
        c.group = r.group;
        QVERIFY(history.write_run(history_record(sheet_of({"A/1/0"}, "1", "1.00"), c)));
    }
    QStringList got;
    // The filter fields in order: group, test key, mode, days back, and the moment days count back
    // from.
    for (const RunPoint& p : history.runs({group, test_key, mode, days, now}))
        got << QString::number(p.id);
    QCOMPARE(got, runs);
}

void TestHistory::csv_export_matches_expected_files() {
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    // Names with commas, quotes and a line break, and details with a comma and a quote, exercise
    // the CSV quoting; '/' is avoided because sheet_of splits on it.
    QVERIFY(history.write_run(history_record(
        sheet_of({"Buy, \"at market\"/1.5/0", "Sell\nshort/2.25/2/Ctrl+,, Ctrl+\""}, "2", "4.00"),
        context_at(day_zero))));
    // A second run 30 hours later in Test mode, under a test name with non-ASCII text, so the
    // export holds a renamed test and UTF-8 text.
    RunContext renamed = context_at(at_day(1.25), "Test");
    renamed.test_name = "Ordres données";
    QVERIFY(history.write_run(history_record(sheet_of({"Émettre/0.8/0"}, "5", "1.10"), renamed)));
    const QString runs = m_dir->path() + "/runs.csv", answers = m_dir->path() + "/answers.csv";
    const platform::Result exported = history.export_csv(runs, answers);
    QVERIFY2(exported, qPrintable(exported.error));
    // The expected files come from the folder named by the test data environment variable and are
    // compared byte for byte, line endings included.
    const QString expected = qEnvironmentVariable("BREVIK_TEST_DATA") + "/history/";
    QCOMPARE(file_bytes(runs), file_bytes(expected + "runs.csv"));
    QCOMPARE(file_bytes(answers), file_bytes(expected + "answers.csv"));
}

void TestHistory::csv_export_is_complete_or_nothing_data() {
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full on the first file") << "full runs"
                                                 << "history-runs.csv: File too large";
    QTest::newRow("disk full on the second file") << "full answers"
                                                  << "history-answers.csv: File too large";
    QTest::newRow("damaged history") << "damaged"
                                     << "could not be read: it is damaged (";
}

// A failed export says why and leaves the earlier one as it was, with nothing beside it.
void TestHistory::csv_export_is_complete_or_nothing() {
    QFETCH(QString, trouble);
    QFETCH(QString, reason);
    // The sound rows use a generated history of 20 runs of 100 answers each, as the line counts at
    // the end show; the damaged row uses the same helper as the read tests.
    QVERIFY(trouble == "damaged" ? test_support::write_damaged_history(history_file())
                                 : test_support::write_history(history_file(), 20, 100));
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    const QString folder = m_dir->path() + "/export";
    const QString runs = folder + "/history-runs.csv", answers = folder + "/history-answers.csv";
    // Earlier exports sit where the new files go; a failed export must leave their bytes and the
    // folder listing as they were.
    test_support::touch(runs, "earlier runs\r\n");
    test_support::touch(answers, "earlier answers\r\n");
    // A listing of the folder and its files, compared after the failure to find any leftover or
    // changed file.
    const QStringList before = test_support::tree(folder);
    platform::Result exported;
    {
        // The whole runs file is about 2 kB, the answers file about 60 kB.
        std::optional<test_support::FileSizeLimit> full;
        // A 1000-byte limit stops the runs file, about 2 kB. A 20000-byte limit lets the runs file
        // through and stops the answers file, about 60 kB, so the second case fails after the
        // first file is already written.
        if (trouble == "full runs")
            full.emplace(1000);
        if (trouble == "full answers")
            full.emplace(20000);
        // The limit lives only inside this block: the optional is destroyed before the retry
        // below.
        exported = history.export_csv(runs, answers);
    }
    QVERIFY(!exported);
    QVERIFY2(exported.error.contains(reason), qPrintable(exported.error));
    // In the second case the runs file written first must not have replaced the earlier one
    // either.
    QCOMPARE(test_support::tree(folder), before);
    if (trouble == "damaged")
        return;
    // With room again, the same export replaces both files whole.
    exported = history.export_csv(runs, answers);
    QVERIFY2(exported, qPrintable(exported.error));
    // A CRLF ends each record and the header: 2000 answers and 20 runs, each with one header line.
    QCOMPARE(file_bytes(answers).count("\r\n"), 20 * 100 + 1);
    QCOMPARE(file_bytes(runs).count("\r\n"), 20 + 1);
}

void TestHistory::csv_fields_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("record");
    // Fields are joined by commas and the record ends in CRLF; a plain field is written as is, an
    // empty one as nothing between two commas.
    QTest::newRow("plain") << QStringList{"a", "", "1.5"} << QByteArray("a,,1.5\r\n");
    // A field holding a comma is wrapped in quotes.
    QTest::newRow("comma") << QStringList{"Ctrl+,", "x"} << QByteArray("\"Ctrl+,\",x\r\n");
    // A field holding a quote is wrapped in quotes, and each quote inside is doubled.
    QTest::newRow("quote") << QStringList{"say \"hi\""} << QByteArray("\"say \"\"hi\"\"\"\r\n");
    // A field with CR LF or a bare LF is quoted and keeps its line break unchanged.
    QTest::newRow("line breaks") << QStringList{"a\r\nb", "c\nd"}
                                 << QByteArray("\"a\r\nb\",\"c\nd\"\r\n");
    // Non-ASCII text is written as UTF-8 bytes; the literal is split after \xa9 because a hex
    // escape would otherwise swallow the following "e" as another hex digit.
    QTest::newRow("utf-8") << QStringList{"données"}
                           << QByteArray("donn\xc3\xa9"
                                         "es\r\n");
}

void TestHistory::csv_fields() {
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, record);
    QCOMPARE(csv_record(fields), record);
}

void TestHistory::question_figures_of_answers() {
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    // Only the key, name, time, errors and details vary between these answers; the number and
    // expected text are the same for all.
    const auto answer = [](int key, const QString& name, qint64 ms, int errors,
                           const QString& details) {
        return HistoryAnswer{0, key, name, "Ctrl+B", ms, errors, details};
    };
    const QList<QList<HistoryAnswer>> runs{
        {answer(3, "Buy", 1200, 0, ""), answer(4, "Sell", 900, 1, "Ctrl+N"),
         answer(3, "Buy", 800, 1, "Ctrl+M")},
        {answer(3, "Buy bid", 1000, 0, ""), answer(4, "Sell", 700, 2, "Ctrl+M, Ctrl+N")},
        {answer(3, "Buy bid", 3000, 0, ""), answer(0, "Cancel", 500, 0, ""),
         answer(4, "Sell", 650, 1, "Ctrl+N")}};
    int day = 0;
    for (const QList<HistoryAnswer>& answers : runs) {
        // One run per day, days 0 to 2; the run-level counts after the start time stay zero, and
        // only the answer figures are checked here.
        HistoryRecord record{{"General",
                              7,
                              "Orders",
                              "Keyboard",
                              "Practice",
                              "Random",
                              at_day(day++),
                              3,
                              3,
                              0,
                              0,
                              0,
                              0,
                              {}},
                             answers};
        QVERIFY(history.write_run(record));
    }
    // Another test's answers stay out.
    QVERIFY(history.write_run(
        {{"General", 8, "Other", "Keyboard", "Practice", "Random", at_day(1), 1, 1, 0, 0, 0, 0, {}},
         {answer(3, "Buy", 9000, 0, "")}}));
    // At day 9, with no mode or day limit, every run of test 7 counts.
    const QList<QuestionFigures> f = history.question_figures({"General", 7, {}, 0, at_day(9)});
    QCOMPARE(f.size(), 3);
    // Renamed: one question under its latest name; median of 800, 1000, 1200, 3000.
    QCOMPARE(f[0].name, QString("Buy bid"));
    QCOMPARE(f[0].answers, 4);
    QCOMPARE(f[0].median_ms, qint64(1100));
    // The best time is the fastest answer without errors: the 800 ms answer had one, so 1000 wins,
    // and one wrong answer out of four is the 0.25 error rate.
    QCOMPARE(f[0].best_ms, std::optional<qint64>(1000));
    QCOMPARE(f[0].error_rate, 0.25);
    QCOMPARE(f[0].most_frequent_wrong, QString("Ctrl+M"));
    // Never right: no best time; Ctrl+N three times against Ctrl+M once.
    QCOMPARE(f[1].name, QString("Sell"));
    // Sell took 900, 700 and 650 ms, median 700, and every answer had an error, giving a rate of
    // 1.0.
    QCOMPARE(f[1].median_ms, qint64(700));
    QCOMPARE(f[1].best_ms, std::nullopt);
    QCOMPARE(f[1].error_rate, 1.0);
    QCOMPARE(f[1].most_frequent_wrong, QString("Ctrl+N"));
    // Kept without a key: known by its name.
    QCOMPARE(f[2].identity, question_identity(0, "Cancel"));
    QCOMPARE(f[2].median_ms, qint64(500));
    QCOMPARE(f[2].most_frequent_wrong, QString());
    // The medians are 1100, 700 and 500 ms, so the two slowest are Buy bid and then Sell, slowest
    // first.
    const QList<QuestionFigures> slow = slowest_questions(f, 2);
    QCOMPARE(slow.size(), 2);
    QCOMPARE(slow[0].name, QString("Buy bid"));
    QCOMPARE(slow[1].name, QString("Sell"));
}

void TestHistory::figures_worked_out_away_answer_only_the_latest_request() {
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    // Tests 7 and 8 each get one run with a keyed question, Buy or Quote, and a keyless Cancel
    // whose time, 507 or 508 ms, depends on the test, so the figures of the two tests never match
    // by chance.
    for (int test : {7, 8})
        QVERIFY(history.write_run({{"General",
                                    test,
                                    "Orders",
                                    "Keyboard",
                                    "Practice",
                                    "Random",
                                    at_day(1),
                                    2,
                                    2,
                                    0,
                                    0,
                                    0,
                                    0,
                                    {}},
                                   {{1, test, test == 7 ? "Buy" : "Quote", "Ctrl+B", 1200, 0, ""},
                                    {2, 0, "Cancel", "Ctrl+C", 500 + test, 1, "Ctrl+M"}}}));
    const HistoryFilter orders{"General", 7, {}, 0, at_day(9)},
        quotes{"General", 8, {}, 0, at_day(9)};
    QuestionFiguresLoader loader;
    // The spy records each loaded signal with its list of figures; shown turns the list at a given
    // index into rows.
    QSignalSpy spy(&loader, &QuestionFiguresLoader::loaded);
    const auto shown = [&](int at) {
        return figure_rows(spy.at(at).at(0).value<QList<QuestionFigures>>());
    };
    // On a connection of its own, the figures the history gives on its own.
    loader.load(history.file(), orders);
    QTRY_COMPARE(spy.size(), 1);
    // The figures worked out by the loader equal those the store gives directly: two rows, Buy and
    // Cancel.
    QCOMPARE(shown(0), figure_rows(history.question_figures(orders)));
    QCOMPARE(shown(0).size(), 2);
    // A request given up is never answered, however late its worker finishes.
    loader.load(history.file(), orders);
    loader.load(history.file(), quotes);
    QTRY_COMPARE(spy.size(), 2);
    loader.load(history.file(), orders);
    // Cancel drops the last orders request. Waiting on the global pool lets its worker finish, and
    // processEvents delivers any queued signal, so a late answer would show in the count.
    loader.cancel();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 2);
    // Confirms the second signal carried the quotes figures and not those of the earlier orders
    // request.
    QCOMPARE(shown(1), figure_rows(history.question_figures(quotes)));
}

void TestHistory::an_older_history_gets_the_figures_index() {
    const QString index_query =
        "SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'answers_figures'";
    {
        // The store in this block creates the history; the index is then dropped and confirmed
        // gone before the store closes.
        HistoryStore older(history_file());
        QCOMPARE(older.open(), HistoryStore::State::Ready);
        QVERIFY(QSqlQuery(older.database()).exec("DROP INDEX answers_figures"));
        QCOMPARE(rows_of(older.database(), index_query), QStringList());
    }
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    // Opening a history that lacks the index adds it back.
    QCOMPARE(rows_of(history.database(), index_query), QStringList{"answers_figures"});
}

void TestHistory::schedule_data() {
    QTest::addColumn<QString>("histories");
    QTest::addColumn<double>("now");
    QTest::addColumn<QString>("due");
    // An empty text gives no questions, so nothing is due.
    QTest::newRow("nothing asked yet") << "" << 0.0 << "";
    QTest::newRow("wrong comes back at once") << "A=0:1000/0 1:1000/1" << 1.0 << "A";
    // Right and fast on day 0 is next due on day 1, so at half a day it is not yet due.
    QTest::newRow("right and fast waits a day") << "A=0:1000/0" << 0.5 << "";
    QTest::newRow("a day later it is due") << "A=0:1000/0" << 1.0 << "A";
    // After a second good run on day 1 the wait is six days, so it falls due on day 7 and not at
    // 6.9.
    QTest::newRow("second good run waits six days") << "A=0:1000/0 1:1000/0" << 6.9 << "";
    QTest::newRow("third good run waits round(6 x 2.7)")
        << "A=0:1000/0 1:1000/0 7:1000/0" << 22.9 << "";
    // The third good run on day 7 waits round(6 × 2.7) = round(16.2) = 16 days, so it is due on
    // day 23: not at 22.9, due at 23.0.
    QTest::newRow("and is due after 16 days") << "A=0:1000/0 1:1000/0 7:1000/0" << 23.0 << "A";
    // A and B have the same runs except that A's third answer took 3000 ms against a median of
    // 1000; at day 10, well before B's day 23, only A is due.
    QTest::newRow("slower than its median comes back sooner")
        << "A=0:1000/0 1:1000/0 7:3000/0;B=0:1000/0 1:1000/0 7:1000/0" << 10.0 << "A";
    QTest::newRow("a wrong answer twice in one run counts once, as wrong")
        << "A=0:1000/0 0:900/1" << 0.0 << "A";
    // Trace at day 3: B was wrong on day 1 and A on day 2, each due at once, while C was right on
    // day 1 and fell due a day later, on day 2. B is longest overdue; A and C are both due on day
    // 2, and the wrong A goes ahead.
    QTest::newRow("longest overdue first") << "A=2:1000/1;B=1:1000/1;C=1:500/0" << 3.0 << "B,A,C";
    QTest::newRow("same due: the harder first")
        << "A=0:1000/0 1:1000/1;B=0:1000/1 1:1000/1" << 1.0 << "B,A";
}

void TestHistory::schedule() {
    QFETCH(QString, histories);
    QFETCH(double, now);
    QFETCH(QString, due);
    QList<AnswerPoint> answers;
    QList<RunPoint> runs;
    histories_from(histories, answers, runs);
    QStringList got;
    // The answers and runs become per-question histories, and due_reviews lists the names due at
    // the given day, in its own order; the joined names compare with the expected text, which is
    // empty when none is due.
    for (const Review& r : due_reviews(question_histories(answers, runs), at_day(now)))
        got << r.name;
    QCOMPARE(got.join(','), due);
}

void TestHistory::keyed_histories_match_every_answer_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("test_key");
    QTest::addColumn<int>("questions");
    // Keyed questions per case, with Loose at key 0 never counted. All of test 7 has keys 3, 4, 5
    // and 6. The Practice runs drop Cancel's 5, leaving 3, 4 and 6. The last 30 days before day 9
    // drop the day -60 run with Old's 6, leaving 3, 4 and 5. Test 8 has Quote alone, and test 9
    // has no runs.
    QTest::newRow("the whole test") << "" << 0 << 7 << 4;
    QTest::newRow("practice runs") << "Practice" << 0 << 7 << 3;
    QTest::newRow("last 30 days") << "" << 30 << 7 << 3;
    QTest::newRow("another test") << "" << 0 << 8 << 1;
    QTest::newRow("no runs") << "" << 0 << 9 << 0;
}

// What places and names a question is the order of the answers as given, which need not be
// the order they were kept in; runs started at the same instant make one attempt.
void TestHistory::keyed_histories_match_every_answer() {
    QFETCH(QString, mode);
    QFETCH(int, days);
    QFETCH(int, test_key);
    QFETCH(int, questions);
    HistoryStore history(history_file());
    QCOMPARE(history.open(), HistoryStore::State::Ready);
    const struct {
        double day;
        const char* mode;
        int test_key;
        QList<HistoryAnswer> answers; // as kept, numbered as asked
    } written[] = {
        {2,
         "Practice",
         7,
         {{2, 3, "Buy", "", 1000, 0, ""},
          {1, 4, "Sell", "", 2000, 1, "Ctrl+N"},
          {3, 0, "Loose", "", 500, 0, ""},
          {4, 3, "Buy again", "", 1500, 1, "Ctrl+M"}}},
        {0, "Test", 7, {{1, 5, "Cancel", "", 700, 0, ""}, {2, 3, "Buy old", "", 900, 0, ""}}},
        {2,
         "Practice",
         7,
         {{3, 3, "Buy latest", "", 800, 0, ""},
          {1, 3, "Buy earlier", "", 600, 0, ""},
          {2, 4, "Sell", "", 2500, 0, ""}}},
        {-60, "Practice", 7, {{1, 6, "Old", "", 100, 0, ""}, {2, 3, "Buy", "", 5000, 2, "X"}}},
        {1, "Practice", 8, {{1, 3, "Quote", "", 300, 0, ""}}},
    };
    // Each run is written with 4 questions and as many answered as it has answers; the other
    // counts stay zero.
    for (const auto& w : written)
        QVERIFY(history.write_run({{"General",
                                    w.test_key,
                                    "Orders",
                                    "Keyboard",
                                    w.mode,
                                    "Random",
                                    at_day(w.day),
                                    4,
                                    int(w.answers.size()),
                                    0,
                                    0,
                                    0,
                                    0,
                                    {}},
                                   w.answers}));
    // At day 9 the 30-day case reaches back to day -21.
    const HistoryFilter filter{"General", test_key, mode, days, at_day(9)};
    // The expected rows come from question_histories over the store's plain answers and runs, so
    // both keyed readers must agree with that result.
    const QStringList expected =
        keyed_rows(question_histories(history.answers(filter), history.runs(filter)));
    QCOMPARE(expected.size(), questions);
    QCOMPARE(keyed_rows(history.keyed_histories(filter)), expected);
    // The same reading away from the store, with a cancel check that never stops it.
    QCOMPARE(keyed_rows(
                 HistoryStore::read_keyed_histories(history.file(), filter, [] { return false; })),
             expected);
    // A cancel check that returns true gives no rows.
    QCOMPARE(
        keyed_rows(HistoryStore::read_keyed_histories(history.file(), filter, [] { return true; })),
        QStringList());
}

// QtTest makes a QCoreApplication without any GUI; its event loop is what the QTRY checks and
// processEvents rely on.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
