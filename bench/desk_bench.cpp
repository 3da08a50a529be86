// Desk mode at a desk's size, on a server of its own (initdb + pg_ctl, reached over the
// loopback): a desk of 200 traders x 250 runs x 50 answers, filled on the server; then
// (a) the desk view's figures read bare and through read_desk_cells, checked equal to the
//     figures worked out from every answer, and the desk view window opened on them until
//     its figures are painted;
// (b) one run of 50 answers sent through DeskOutbox::send;
// (c) a run kept in the trader's own history with the desk's queue on and off.
// Medians of several runs, in milliseconds; the machine is shared, so ratios say more.

#include "BenchSmoke.h"
#include "desk/DeskFigures.h"
#include "desk/DeskOutbox.h"
#include "desk/DeskViewWindow.h"
#include "results/HistoryRecord.h"
#include "results/HistoryStore.h"
#include "desk/DeskSchema.h"
#include "support/PgCluster.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using test_support::PgCluster;

namespace {

const QString desk_db = QStringLiteral("brevik_desk");
const QString group = QStringLiteral("Desk");

// The desk as many days of many traders leave it: ten tests over 90 days, three runs in ten
// practice, a few failed runs, answer times spread log-normally around each trader's own
// speed and errors at each trader's own rate. Written as the superuser, triggers off: the
// figures of the runs are made afterwards by the migration that keeps them, as on a desk
// that was filled before it.
const char* const fill_desk = R"(
SET session_replication_role = replica;
INSERT INTO traders (login, display_name)
    SELECT format('trader%s', lpad(t::text, 3, '0')), format('Trader %s', t)
    FROM generate_series(1, %1) t;
INSERT INTO runs (run_id, trader, group_name, test_key, test_name, kind, mode, run_order,
        started, question_total, answered, correct, errors, elapsed_ms, test_time_ms, rating)
    SELECT gen_random_uuid(), format('trader%s', lpad(t::text, 3, '0')), '%4', 1 + r % 10,
        'Test ' || (1 + r % 10), 'Keyboard',
        CASE WHEN random() < 0.3 THEN 'Practice' ELSE 'Test' END, 'Random',
        now() - random() * interval '90 days', %3, %3, %3, 0, 1000 * %3, 1000 * %3,
        CASE WHEN random() < 0.05 THEN NULL ELSE round((800 + random() * 1200)::numeric, 1) END
    FROM generate_series(1, %1) t, generate_series(1, %2) r;
INSERT INTO answers (run_id, trader, number, question_key, question_name, expected, time_ms,
        errors, error_details)
    SELECT r.run_id, r.trader, n, n, 'Question ' || n, 'Ctrl+' || chr(65 + n % 26), e.time_ms,
        e.errors, CASE WHEN e.errors > 0 THEN 'Ctrl+V' ELSE '' END
    FROM runs r, generate_series(1, %3) n,
        LATERAL (SELECT greatest(120, exp(6.4 + 0.45 * sqrt(-2 * ln(1 - random()))
                    * cos(2 * pi() * random())) * (0.7 + (abs(hashtext(r.trader::text)) % 60)
                    / 100.0))::bigint AS time_ms,
                CASE WHEN random() < 0.02 + (abs(hashtext(r.trader::text)) % 13) / 100.0
                    THEN 1 ELSE 0 END AS errors) e;
RESET session_replication_role;
)";

// The figures worked out from every answer at each reading: what the desk view read before
// the server kept them, and what read_desk_cells must still give.
const char* const from_answers =
    "WITH r AS (SELECT run_id, trader, test_key, test_name, started, rating FROM runs "
    "  WHERE group_name = ? AND (? = '' OR mode = ?) AND started >= CAST(? AS timestamptz)), "
    "rs AS (SELECT trader, test_key, count(*) AS runs, max(started) AS last_run, "
    "  (array_agg(rating ORDER BY started DESC))[1] AS last_rating, "
    "  (array_agg(test_name ORDER BY started DESC))[1] AS test_name "
    "  FROM r GROUP BY trader, test_key), "
    "ans AS (SELECT r.trader, r.test_key, count(*) AS answers, "
    "  floor(percentile_cont(0.5) WITHIN GROUP (ORDER BY a.time_ms)) AS median_ms, "
    "  count(*) FILTER (WHERE a.errors > 0) AS with_error "
    "  FROM answers a JOIN r ON a.run_id = r.run_id GROUP BY r.trader, r.test_key) "
    "SELECT rs.trader, t.display_name, rs.test_key, rs.test_name, rs.runs, "
    "  extract(epoch FROM rs.last_run) * 1000, rs.last_rating, coalesce(ans.answers, 0), "
    "  coalesce(ans.median_ms, 0), coalesce(ans.with_error, 0) "
    "FROM rs JOIN traders t ON t.login = rs.trader LEFT JOIN ans USING (trader, test_key) "
    "ORDER BY t.display_name, rs.trader, rs.test_key";

bool failed(const QString& what) {
    std::fprintf(stderr, "desk_bench: %s\n", qPrintable(what));
    return false;
}

int stop(const QString& why) {
    failed(why);
    return 1;
}

bool run_sql(const QString& connection, const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    return q.exec(sql) || failed(q.lastError().text() + QStringLiteral(" in ") + sql.left(80));
}

double median_ms(int times, const std::function<bool()>& step) {
    QList<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        if (!step())
            return -1;
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
}

// Runs `sql` with `values` and fetches every value of every row, as a window would.
bool read_rows(const QString& connection, const QString& sql, const QVariantList& values,
               QList<QVariantList>* rows = nullptr) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return failed(q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return failed(q.lastError().text());
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < 10; ++c)
            row << q.value(c);
        if (rows)
            *rows << row;
    }
    return true;
}

// The desk view's first paint: from a head asking for the window on the open group to its
// table painted with every trader's figures, against the bare read it is held to (at most
// twice). Each opening is a window of its own, which reads over a connection of its own.
bool measure_desk_view_first_paint(const QString& head_conninfo, const QString& group_name,
                                   int tests, int reads, double bare_ms) {
    DeskViewSource source{head_conninfo, group_name, {}};
    for (int t = 1; t <= tests; ++t)
        source.tests << desk::DeskTest{t, QStringLiteral("Test %1").arg(t)};
    QList<double> shown_ms;
    QList<double> painted_ms;
    QList<double> confusions_ms;
    QList<double> arrived_ms; // the figures in the table, before its paint
    for (int i = 0; i < reads; ++i) {
        DeskViewWindow view;
        auto* grid = view.findChild<QTableView*>(QStringLiteral("grdDesk"));
        QElapsedTimer t;
        t.start();
        view.show_desk(source);
        QCoreApplication::processEvents();
        shown_ms << double(t.nsecsElapsed()) / 1e6;
        while (grid->model()->rowCount() == 0 && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        arrived_ms << double(t.nsecsElapsed()) / 1e6;
        grid->viewport()->repaint();
        painted_ms << double(t.nsecsElapsed()) / 1e6;
        if (grid->model()->rowCount() == 0)
            return failed("the desk view showed no trader");
        // The confusions follow; the next opening finds the server idle, as a head would.
        while (view.busy() && t.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        confusions_ms << double(t.nsecsElapsed()) / 1e6;
        view.close();
    }
    // What the window's worker does, alone: connecting, the figures and the pass marks.
    const desk::DeskQuery query{group_name, {}, 0, QDateTime::currentDateTime()};
    const double worker_ms = median_ms(reads, [&] {
        return bool(desk::read_desk_view(head_conninfo, query, std::nullopt, [] {
                        return false;
                    }).result);
    });
    std::printf("desk view's reading alone: %.1f ms\n", worker_ms);
    std::sort(shown_ms.begin(), shown_ms.end());
    std::sort(painted_ms.begin(), painted_ms.end());
    std::sort(confusions_ms.begin(), confusions_ms.end());
    std::sort(arrived_ms.begin(), arrived_ms.end());
    const double painted = painted_ms[painted_ms.size() / 2];
    std::printf(
        "desk view: window painted %.1f ms, figures painted %.1f ms (%.2fx bare "
        "read; goal under 300 ms and 2x; in the table at %.1f ms), confusions shown %.1f ms\n",
        shown_ms[shown_ms.size() / 2], painted, painted / bare_ms,
        arrived_ms[arrived_ms.size() / 2], confusions_ms[confusions_ms.size() / 2]);
    return true;
}

results::HistoryRecord sample_run(int n) {
    results::HistoryRecord r;
    r.run = {group,
             1 + n % 10,
             QStringLiteral("Test %1").arg(1 + n % 10),
             "Keyboard",
             "Test",
             "Random",
             QDateTime::currentDateTime(),
             50,
             50,
             47,
             3,
             40000,
             40000,
             1400.5};
    for (int a = 1; a <= 50; ++a)
        r.answers << results::HistoryAnswer{a,
                                            a,
                                            QStringLiteral("Question %1").arg(a),
                                            "Ctrl+B",
                                            500 + (a * 37 + n) % 900,
                                            a % 17 == 0,
                                            a % 17 == 0 ? QStringLiteral("Ctrl+V") : QString()};
    return r;
}

// A desk view's figures as cells, from the statement that works them out from the answers.
QList<QVariantList> reference(const QString& connection, const desk::DeskQuery& query) {
    const QList<QVariant> all = desk::desk_cells_values(query);
    const QString since = all.last().toString();
    QList<QVariantList> rows;
    read_rows(connection, QString::fromLatin1(from_answers), {query.group, all[0], all[0], since},
              &rows);
    return rows;
}

bool same_figures(const QList<QVariantList>& expected, const QList<desk::DeskCell>& cells) {
    if (expected.size() != cells.size())
        return failed(
            QStringLiteral("%1 cells, %2 expected").arg(cells.size()).arg(expected.size()));
    for (int i = 0; i < cells.size(); ++i) {
        const QVariantList& e = expected[i];
        const desk::DeskCell& c = cells[i];
        const bool same =
            c.login == e[0].toString() && c.test_key == e[2].toInt() &&
            c.test_name == e[3].toString() && c.figures.runs == e[4].toInt() &&
            c.figures.last_run.toMSecsSinceEpoch() == qint64(e[5].toDouble()) &&
            c.figures.last_rating.has_value() == !e[6].isNull() &&
            (e[6].isNull() || *c.figures.last_rating == e[6].toDouble()) &&
            c.figures.answers == e[7].toInt() && c.figures.median_ms == qint64(e[8].toDouble()) &&
            c.figures.error_rate == (e[7].toInt() ? e[9].toDouble() / e[7].toInt() : 0.0);
        if (!same)
            return failed(QStringLiteral("cell %1 (%2, test %3) differs")
                              .arg(i)
                              .arg(c.login)
                              .arg(c.test_key));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The desk view is a window; a benchmark wants no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int traders = bench_size(200, 3);
    const int runs = bench_size(250, 12);
    const int answers = bench_size(50, 5);
    const int reads = bench_size(7, 2);
    const int sends = bench_size(41, 3);
    const int writes = bench_size(41, 3);

    PgCluster pg(false);
    if (!pg.start({}, true))
        return stop(pg.error());
    const QString tcp = QStringLiteral("host=127.0.0.1 port=%1 sslmode=disable dbname=%2 user=%3")
                            .arg(pg.port())
                            .arg(desk_db);
    const QString su = pg.superuser();
    if (const platform::Result opened = desk::open_desk("setup", pg.conninfo(su)); !opened)
        return stop(opened.error);
    for (const char* sql :
         {"CREATE DATABASE brevik_desk", "CREATE ROLE head LOGIN", "CREATE ROLE trader001 LOGIN"})
        if (!run_sql("setup", sql))
            return 1;
    QSqlDatabase::removeDatabase("setup");

    // The first version of the desk, filled, then brought to this one as a desk is.
    QTemporaryDir first;
    QFile::copy(QDir(desk::desk_migrations_folder()).filePath("001_desk.sql"),
                first.filePath("001_desk.sql"));
    if (!desk::open_desk("owner", pg.conninfo(su, desk_db)) ||
        !desk::update_desk_schema("owner", first.path()))
        return stop("cannot set the desk up");
    QElapsedTimer clock;
    clock.start();
    if (!run_sql("owner",
                 QString::fromLatin1(fill_desk).arg(traders).arg(runs).arg(answers).arg(group)))
        return 1;
    const double fill_s = double(clock.elapsed()) / 1000;
    clock.restart();
    desk::DeskSchemaUpdate update;
    if (const platform::Result done =
            desk::update_desk_schema("owner", desk::desk_migrations_folder(), &update);
        !done)
        return stop(done.error);
    const double migrate_s = double(clock.elapsed()) / 1000;
    if (!run_sql("owner", "GRANT brevik_head TO head") ||
        !run_sql("owner", "GRANT brevik_trader TO trader001") ||
        !run_sql("owner", "VACUUM ANALYZE"))
        return 1;
    std::printf("desk: %d traders x %d runs x %d answers; filled in %.1f s, schema %d -> %d "
                "(figures of the filled runs) in %.1f s\n",
                traders, runs, answers, fill_s, update.from, update.to, migrate_s);

    // (a) The desk view's figures, as the head of desk reads them.
    if (!desk::open_desk("head", tcp.arg("head")))
        return stop("the head cannot reach the desk");
    const QDateTime now = QDateTime::currentDateTime();
    const QList<desk::DeskQuery> views{{group, {}, 0, now}, {group, "Test", 30, now}};
    for (const desk::DeskQuery& view : views) {
        QList<desk::DeskCell> cells;
        if (!desk::read_desk_cells("head", view, cells) ||
            !same_figures(reference("head", view), cells))
            return 1;
        const double bare = median_ms(reads, [&] {
            return read_rows("head", desk::desk_cells_statement(),
                             desk::desk_cells_values(view));
        });
        const double cells_ms =
            median_ms(reads, [&] { return bool(desk::read_desk_cells("head", view, cells)); });
        const double old_ms =
            median_ms(bench_size(3, 1), [&] { return !reference("head", view).isEmpty(); });
        std::printf("(a) %s: %lld cells; bare read %.1f ms, read_desk_cells %.1f ms (%.2fx "
                    "bare); from every answer %.1f ms\n",
                    view.mode.isEmpty() ? "all runs" : "tests of the last 30 days",
                    qlonglong(cells.size()), bare, cells_ms, cells_ms / bare, old_ms);
        if (&view == &views.first() &&
            !measure_desk_view_first_paint(tcp.arg("head"), group, 10, reads, bare))
            return 1;
    }

    // (b) Sending one run of 50 answers over the loopback, as trader001 whose tests already
    // hold their share of runs.
    QTemporaryDir local;
    results::HistoryStore history(local.filePath("history.db"));
    if (history.open() != results::HistoryStore::State::Ready)
        return stop("no history");
    desk::DeskOutbox outbox(history.file());
    if (!outbox.start_queueing() || !desk::open_desk("trader", tcp.arg("trader001")))
        return stop("the trader cannot send");
    int n = 0;
    const auto send_runs = [&](QList<double>& ms) {
        for (int i = 0; i < sends; ++i) {
            if (!history.write_run(sample_run(n++)))
                return failed("cannot keep a run");
            QElapsedTimer t;
            t.start();
            const desk::DeskOutbox::Sending sent = outbox.send("trader", "Trader 1");
            ms << double(t.nsecsElapsed()) / 1e6;
            if (!sent.result || sent.sent != 1)
                return failed(sent.result.error);
        }
        std::sort(ms.begin(), ms.end());
        return true;
    };
    QList<double> send_ms;
    if (!send_runs(send_ms))
        return 1;
    // The same without the server's figuring of the run at its commit: what that costs.
    QList<double> bare_send_ms;
    if (!run_sql("owner", "ALTER TABLE runs DISABLE TRIGGER run_figured") ||
        !run_sql("owner", "ALTER TABLE answers DISABLE TRIGGER answer_figured") ||
        !send_runs(bare_send_ms) || !run_sql("owner", "ALTER TABLE runs ENABLE TRIGGER ALL") ||
        !run_sql("owner", "ALTER TABLE answers ENABLE TRIGGER ALL"))
        return 1;
    std::printf("(b) one run of 50 answers sent: median %.1f ms, fastest %.1f, slowest %.1f "
                "(%lld sends); without the server's figuring %.1f ms\n",
                send_ms[send_ms.size() / 2], send_ms.first(), send_ms.last(),
                qlonglong(send_ms.size()), bare_send_ms[bare_send_ms.size() / 2]);

    // (b2) The same for a trader who drills one test many times a month: the server figures
    // again every run of that test of the last month at each arrival.
    for (const int month_runs : {bench_size(150, 4), bench_size(600, 6)}) {
        const QString login = QStringLiteral("driller%1").arg(month_runs);
        const QString fill = QStringLiteral(
            "SET session_replication_role = replica; "
            "CREATE ROLE %1 LOGIN; GRANT brevik_trader TO %1; "
            "INSERT INTO traders (login, display_name) VALUES ('%1', '%1'); "
            "INSERT INTO runs (run_id, trader, group_name, test_key, test_name, kind, mode, "
            "  run_order, started, question_total, answered, correct, errors, elapsed_ms, "
            "  test_time_ms, rating) "
            "  SELECT gen_random_uuid(), '%1', '%3', 1, 'Test 1', 'Keyboard', 'Test', 'Random', "
            "    now() - (r * interval '30 days') / %2, 50, 50, 50, 0, 40000, 40000, 1000 "
            "  FROM generate_series(1, %2) r; "
            "INSERT INTO answers (run_id, trader, number, question_key, question_name, expected, "
            "  time_ms, errors, error_details) "
            "  SELECT r.run_id, r.trader, n, n, 'Question', 'Ctrl+A', 300 + (random() * 900)::int, "
            "    0, '' FROM runs r, generate_series(1, 50) n WHERE r.trader = '%1'; "
            "INSERT INTO run_figures (run_id, trader, group_name, test_key, mode, started, times, "
            "  with_error) SELECT r.run_id, r.trader, r.group_name, r.test_key, r.mode, r.started, "
            "  array_agg(a.time_ms ORDER BY a.time_ms), 0 FROM runs r JOIN answers a USING (run_id) "
            "  WHERE r.trader = '%1' GROUP BY r.run_id; "
            "SET session_replication_role = DEFAULT; "
            "SELECT refigure_test('%1', '%3', 1, 'infinity')")
                                 .arg(login)
                                 .arg(month_runs)
                                 .arg(group);
        if (!run_sql("owner", fill) || !desk::open_desk(login, tcp.arg(login)))
            return stop("cannot make a driller");
        QTemporaryDir own;
        results::HistoryStore drilled(own.filePath("history.db"));
        desk::DeskOutbox drill_outbox(own.filePath("history.db"));
        if (drilled.open() != results::HistoryStore::State::Ready || !drill_outbox.start_queueing())
            return stop("no history");
        QList<double> ms;
        for (int i = 0; i < bench_size(5, 2); ++i) {
            results::HistoryRecord r = sample_run(0); // test 1, now
            if (!drilled.write_run(r))
                return stop("cannot keep a run");
            QElapsedTimer t;
            t.start();
            const desk::DeskOutbox::Sending sent = drill_outbox.send(login, login);
            ms << double(t.nsecsElapsed()) / 1e6;
            if (!sent.result || sent.sent != 1)
                return stop(sent.result.error);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("(b2) one run sent by a trader with %d runs of its test in the last month: "
                    "median %.1f ms\n",
                    month_runs, ms[ms.size() / 2]);
    }

    // (c) Keeping a run in the trader's history, with and without the desk's queue trigger,
    // taken in turns so both see the same machine.
    results::HistoryStore plain(local.filePath("plain.db"));
    if (plain.open() != results::HistoryStore::State::Ready)
        return stop("no history");
    QList<double> on, off;
    for (int i = 0; i < writes; ++i) {
        for (auto [kept, times] : {std::pair{&history, &on}, std::pair{&plain, &off}}) {
            clock.restart();
            if (!kept->write_run(sample_run(n++)))
                return stop("cannot keep a run");
            *times << double(clock.nsecsElapsed()) / 1e6;
        }
    }
    std::sort(on.begin(), on.end());
    std::sort(off.begin(), off.end());
    std::printf("(c) a run kept in the history: %.2f ms with the desk's queue, %.2f ms without "
                "(%.2fx; medians of %d)\n",
                on[on.size() / 2], off[off.size() / 2], on[on.size() / 2] / off[off.size() / 2],
                writes);

    QSqlDatabase::removeDatabase("trader");
    QSqlDatabase::removeDatabase("head");
    QSqlDatabase::removeDatabase("owner");
    return 0;
}
