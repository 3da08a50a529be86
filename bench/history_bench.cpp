// Opening the progress window on a large history, to its first painted chart and to the
// question figures complete, against a bare SQLite read of the same rows; "Practice what I
// miss" from the click to its request, and the longest the window stopped answering on the
// way; writing one run of 200 answers.
//   history_bench [spread|one-test]
// spread: 10,000 runs of 50 answers over 20 tests in 2 groups; one-test: all of them in
// one test, so the window reads all 500,000 answers.
#include "BenchSmoke.h"
#include "platform/Dialogs.h"
#include "results/HistoryStore.h"
#include "results/ProgressWindow.h"
#include "results/QuestionFiguresLoader.h"
#include "results/ReviewSchedule.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

using namespace results;

namespace {

// A smoke run keeps 200 runs and a single round, so every median below is the one value.
const int run_count = bench_size(10000, 200);
const int rounds = bench_size(5, 1);
constexpr int answers_per_run = 50;
// Each answer draws one of 30 questions of its test, with keys test × 100 + 0..29, so test 1 has
// keys 100 to 129.
constexpr int questions_per_test = 30;

// Everything is written in one transaction with two prepared statements. A run's answers are made
// first because the run row carries their totals, and the run is inserted before its answers so
// lastInsertId can give them their run_id.
void fill(HistoryStore& history, bool one_test) {
    QSqlDatabase db = history.database();
    db.transaction();
    QSqlQuery run(db), answer(db);
    run.prepare("INSERT INTO runs (group_name, test_key, test_name, kind, mode, run_order, "
                "started, question_total, answered, correct, errors, elapsed_ms, test_time_ms, "
                "rating) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    answer.prepare("INSERT INTO answers (run_id, number, question_key, question_name, expected, "
                   "time_ms, errors, error_details) VALUES (?,?,?,?,?,?,?,?)");
    QRandomGenerator random(7);
    // Runs are 9,000 s apart, starting three years back. 10,000 runs span about 1,042 days, so the
    // last one still lies in the past.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-3 * 365);
    const char* wrong[] = {"Ctrl+N", "Ctrl+M", "Alt+F", "Ctrl+Shift+B"};
    for (int r = 0; r < run_count; ++r) {
        // When spread, run r goes to test r % 20 + 1, and tests 11 to 20 belong to Desk. Test 1 of
        // General then gets every 20th run: 500 runs with 25,000 answers, against 500,000 in
        // one-test mode.
        const int test = one_test ? 1 : r % 20 + 1;
        const QString group = test > 10 ? "Desk" : "General";
        qint64 total = 0;
        int errors = 0, correct = 0;
        QList<QVariantList> rows;
        for (int n = 1; n <= answers_per_run; ++n) {
            const int q = test * 100 + int(random.bounded(questions_per_test));
            // Each question gets a fixed offset of (q % 7) × 150 ms on top of a random 400 to
            // 4,399 ms; for example, q = 103 always adds 450 ms.
            const qint64 ms = 400 + random.bounded(4000) + (q % 7) * 150;
            // About one answer in ten gets one or two errors, and correct counts only answers with
            // none.
            const int e = random.bounded(10) == 0 ? 1 + int(random.bounded(2)) : 0;
            total += ms;
            errors += e;
            correct += e == 0;
            rows << QVariantList{
                n,  q, QString("Question %1").arg(q),          QString("Ctrl+F%1").arg(q % 12 + 1),
                ms, e, e ? QString(wrong[q % 4]) : QString("")};
        }
        // These bind in the INSERT's column order. Two runs in three are Practice (r % 3 != 0).
        // Started is UTC text with milliseconds. Rating is mean seconds per answer: a total of
        // 120,000 ms gives 2.4.
        for (const QVariant& v :
             {QVariant(group), QVariant(test), QVariant(QString("Test %1").arg(test)),
              QVariant("Keyboard"), QVariant(r % 3 ? "Practice" : "Test"), QVariant("Random"),
              QVariant(start.addSecs(qint64(r) * 9000).toString("yyyy-MM-ddTHH:mm:ss.zzzZ")),
              QVariant(answers_per_run), QVariant(answers_per_run), QVariant(correct),
              QVariant(errors), QVariant(total + 5000), QVariant(total),
              QVariant(double(total) / answers_per_run / 1000.0)})
            run.addBindValue(v);
        run.exec();
        const QVariant id = run.lastInsertId();
        for (const QVariantList& row : rows) {
            answer.addBindValue(id);
            for (const QVariant& v : row)
                answer.addBindValue(v);
            answer.exec();
        }
    }
    db.commit();
    // As a history kept before the figures had an index of their own: opening adds it.
    QSqlQuery(db).exec("DROP INDEX answers_figures");
}

// ?1 is the group and ?2 the test, bound the same way for both statements. The order follows
// started, then id, then answer number.
const char* const runs_statement =
    "SELECT r.id, r.started, r.rating, r.answered, r.test_time_ms FROM runs r "
    "WHERE r.group_name = ?1 AND r.test_key = ?2 ORDER BY r.started, r.id";
const char* const answers_statement =
    "SELECT a.run_id, a.question_key, a.question_name, a.expected, a.time_ms, a.errors, "
    "a.error_details FROM runs r JOIN answers a ON a.run_id = r.id "
    "WHERE r.group_name = ?1 AND r.test_key = ?2 ORDER BY r.started, r.id, a.number";

// The rows the window reads, through the SQLite C interface and nothing else.
double bare_read_ms(const QString& file, const char* group, int test,
                    std::initializer_list<const char*> statements) {
    // The timer starts before the open, so opening and preparing count in the bare figure as well.
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    long long checksum = 0;
    for (const char* sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, group, -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, test);
        // Each column is read both as bytes and as an integer, so every value of every row is
        // actually fetched.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                checksum += sqlite3_column_bytes(stmt, c) + sqlite3_column_int64(stmt, c);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Both branches return the same time; the checksum only gives the fetched values a use.
    return checksum ? ms : ms;
}

// The first time a chart paints after it was armed.
class PaintWatch : public QObject {
public:
    // Holds a reference to the timer, so the timer must outlive the watch. In open_window the
    // timer is declared first and so is destroyed last.
    explicit PaintWatch(const QElapsedTimer& timer) : m_timer(timer) {}
    double painted_ms = -1;
    void arm() { painted_ms = -1; }
    // Only the first paint after arm is recorded, and returning false lets the paint go on as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && painted_ms < 0)
            painted_ms = double(m_timer.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    const QElapsedTimer& m_timer;
};

struct Opening {
    double first_chart_ms = 0;
    double complete_ms = 0;
    int questions = 0;
};

// From asking for the test to the run chart painted, and on to the question table filled
// and the slowest questions painted.
Opening open_window(QApplication& app, HistoryStore& history) {
    // Each round builds a new window over the same open history.
    ProgressWindow window(history);
    QElapsedTimer timer;
    PaintWatch runs(timer), slowest(timer);
    // The filters go on the viewports, since that is where a chart view paints.
    window.findChild<QChartView*>("chtRuns")->viewport()->installEventFilter(&runs);
    window.findChild<QChartView*>("chtSlowest")->viewport()->installEventFilter(&slowest);
    auto* grid = window.findChild<QTableWidget*>("grdQuestions");
    bool filled = false;
    // Arming when the figures arrive means only a paint of the slowest chart made after they are
    // in counts as complete.
    QObject::connect(window.findChild<QuestionFiguresLoader*>(), &QuestionFiguresLoader::loaded,
                     &window, [&] {
                         filled = true;
                         slowest.arm();
                     });
    // The timer starts only after the window is built and the watches are installed, so
    // construction is not counted.
    timer.start();
    window.show_test("General", 1);
    filled = filled || grid->item(0, 1); // worked out at once
    while (runs.painted_ms < 0 || !filled || slowest.painted_ms < 0)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    // complete_ms is the slowest chart's first paint after the figures arrived; questions is the
    // table's row count.
    return {runs.painted_ms, slowest.painted_ms, grid->rowCount()};
}

struct Practice {
    double request_ms = 0;
    double longest_block_ms = 0;
    int questions = 0; // asked for; none when nothing is due
};

// From the click on "Practice what I miss" to its request or its message that nothing is
// due, with the figures of the opened window already in. A timer that fires whenever the
// event loop is free measures the longest the window could not answer.
Practice press_practice(QApplication& app, HistoryStore& history) {
    ProgressWindow window(history);
    // The open group is set before the test is shown, as the practice button works on it.
    window.set_open_group("General");
    bool filled = false;
    QObject::connect(window.findChild<QuestionFiguresLoader*>(), &QuestionFiguresLoader::loaded,
                     &window, [&] { filled = true; });
    window.show_test("General", 1);
    filled = filled || window.findChild<QTableWidget*>("grdQuestions")->item(0, 1);
    while (!filled)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    // The shown dialogs are cleared here, so the wait below ends only on a message from the click
    // itself.
    platform::Dialogs::clear();

    Practice practice;
    bool done = false;
    QObject::connect(&window, &ProgressWindow::practiceRequested, &window,
                     [&](const PracticeRequest& request) {
                         practice.questions = int(request.question_keys.size());
                         done = true;
                     });
    QElapsedTimer timer, since_tick;
    // With an interval of 0 the ticker fires whenever the loop is free. Each tick records the gap
    // since the one before, and the longest gap is the longest the window could not answer.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &window, [&] {
        practice.longest_block_ms =
            qMax(practice.longest_block_ms, double(since_tick.nsecsElapsed()) / 1e6);
        since_tick.restart();
    });
    ticker.start(0);
    timer.start();
    since_tick.start();
    // The click is queued rather than made directly, so it runs inside the loop below, with the
    // timers already started and the ticker able to see any block it causes.
    QTimer::singleShot(0, window.findChild<QPushButton*>("btnPractice"), &QPushButton::click);
    while (!done && platform::Dialogs::shown_of("message").isEmpty())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    practice.request_ms = double(timer.nsecsElapsed()) / 1e6;
    // The last gap is counted too, in case the block lasted right up to the request.
    practice.longest_block_ms =
        qMax(practice.longest_block_ms, double(since_tick.nsecsElapsed()) / 1e6);
    return practice;
}

// Each due question as the request orders it, with what decided its place.
QStringList due_lines(const QList<Review>& due) {
    QStringList lines;
    for (const Review& r : due)
        if (r.question_key > 0)
            lines << QString("%1|%2|%3|%4|%5")
                         .arg(r.question_key)
                         .arg(r.name)
                         .arg(r.due.toString(Qt::ISODateWithMs))
                         .arg(r.easiness)
                         .arg(r.interval_days);
    return lines;
}

// The list is taken by copy, so the caller's order is kept. With an even count this returns the
// upper middle: of 4 values, index 2.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool one_test = argc > 1 && QByteArray(argv[1]) == "one-test";
    QTemporaryDir dir;
    const QString file = HistoryStore::file_in(dir.path() + "/");
    {
        HistoryStore history(file);
        history.open();
        fill(history, one_test);
    }
    std::printf("history: %d runs, %d answers, %s\n", run_count, run_count * answers_per_run,
                one_test ? "all in one test" : "20 tests in 2 groups");

    QElapsedTimer open_timer;
    open_timer.start();
    // This first open adds the index that fill dropped; the second open then times the file with
    // the index already there.
    HistoryStore history(file);
    history.open();
    std::printf("opening the history kept before the figures index (adds it): %.1f ms\n",
                double(open_timer.nsecsElapsed()) / 1e6);

    open_timer.restart();
    {
        HistoryStore again(file);
        again.open();
    }
    std::printf("opening it again: %.1f ms\n", double(open_timer.nsecsElapsed()) / 1e6);

    QList<double> bare_runs, bare_all, figures, first, complete;
    int questions = 0;
    for (int i = 0; i < rounds; ++i) {
        bare_runs << bare_read_ms(file, "General", 1, {runs_statement});
        bare_all << bare_read_ms(file, "General", 1, {runs_statement, answers_statement});
        QElapsedTimer figures_timer;
        figures_timer.start();
        // This reads the figures from the file on a connection of its own. The cancel callback
        // always returns false, so the read runs to its end.
        HistoryStore::read_question_figures(
            file, {"General", 1, {}, 0, QDateTime::currentDateTime()}, [] { return false; });
        figures << double(figures_timer.nsecsElapsed()) / 1e6;
        const Opening opening = open_window(app, history);
        first << opening.first_chart_ms;
        complete << opening.complete_ms;
        questions = opening.questions;
    }
    std::printf("bare SQLite read of the same rows: runs %.1f ms, runs and answers %.1f ms "
                "(median of 5)\n",
                median(bare_runs), median(bare_all));
    std::printf("question figures alone, on their own connection: %.1f ms (median of 5)\n",
                median(figures));
    std::printf("progress window to first painted chart: %.1f ms, question table and slowest "
                "chart complete %.1f ms (median of 5; %d questions)\n",
                median(first), median(complete), questions);

    // The same filter feeds both schedules, so their due lists can be compared line for line.
    const HistoryFilter whole{"General", 1, {}, 0, QDateTime::currentDateTime()};
    QElapsedTimer schedule_timer;
    schedule_timer.start();
    const QStringList all_answers = due_lines(
        due_reviews(question_histories(history.answers(whole), history.runs(whole)), whole.now));
    const double all_answers_ms = double(schedule_timer.nsecsElapsed()) / 1e6;
    schedule_timer.restart();
    const QStringList keyed = due_lines(due_reviews(
        HistoryStore::read_keyed_histories(file, whole, [] { return false; }), whole.now));
    const double keyed_ms = double(schedule_timer.nsecsElapsed()) / 1e6;
    std::printf("questions due from every answer with its texts: %.1f ms; from the keyed "
                "attempts alone, on their own connection: %.1f ms; the same %d due: %s\n",
                all_answers_ms, keyed_ms, int(keyed.size()), all_answers == keyed ? "yes" : "NO");

    QList<double> practice_request, practice_block;
    int due = 0;
    // Scripted dialogs keep a "nothing due" message from waiting on a click, and they record it
    // for press_practice's wait.
    platform::Dialogs::set_scripted(true);
    for (int i = 0; i < rounds; ++i) {
        const Practice practice = press_practice(app, history);
        practice_request << practice.request_ms;
        practice_block << practice.longest_block_ms;
        due = practice.questions;
    }
    platform::Dialogs::set_scripted(false);
    std::printf("practice what I miss, click to request: %.1f ms, window not answering at most "
                "%.1f ms (median of 5; %d questions due)\n",
                median(practice_request), median(practice_block), due);

    QList<double> writes;
    HistoryRecord record;
    // There are 200 answers with an error wherever n % 20 == 0, which makes 10 errors and 190
    // correct, matching the run's figures.
    record.run = HistoryRun{
        "General", 1,   "Test 1", "Keyboard", "Test", "Random", QDateTime::currentDateTime(),
        200,       200, 190,      10,         500000, 400000,   2.1};
    for (int n = 1; n <= 200; ++n)
        record.answers << HistoryAnswer{
            n, 100 + n % 30, "Question", "Ctrl+F1", 2000, n % 20 == 0, n % 20 == 0 ? "Ctrl+N" : ""};
    // The same record is written each time. A failure is printed, but its time still counts.
    for (int i = 0; i < bench_size(50, 3); ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!history.write_run(record))
            std::printf("write failed: %s\n", qPrintable(history.take_notice()));
        writes << double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("writing one run of 200 answers: median %.2f ms, slowest %.2f ms (50 runs)\n",
                median(writes), *std::max_element(writes.begin(), writes.end()));
    return 0;
}
