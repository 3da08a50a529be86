#include "desk/DeskFigures.h"
#include "desk/DeskLink.h"
#include "desk/DeskOutbox.h"
#include "desk/DeskSchema.h"
#include "results/HistoryRecord.h"
#include "results/HistoryStore.h"
#include "support/DeskFixture.h"
#include "support/PgCluster.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <unistd.h>

using test_support::PgCluster;

namespace {

const QString desk_db = QStringLiteral("brevik_desk");
const QString desk_connection = QStringLiteral("desk");

results::HistoryRecord record(int n, const QString& group = QStringLiteral("General")) {
    results::HistoryRecord r;
    r.run.group = group;
    r.run.test_key = 1;
    r.run.test_name = QStringLiteral("All order keys");
    r.run.kind = QStringLiteral("Keyboard");
    r.run.mode = QStringLiteral("Test");
    r.run.order = QStringLiteral("Random");
    r.run.started = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(60 * n);
    r.run.question_total = r.run.answered = 2;
    r.run.correct = 1;
    r.run.errors = 1;
    r.run.elapsed_ms = r.run.test_time_ms = 1000 + n;
    r.run.rating = 1500.5 + n;
    for (int a = 1; a <= 2; ++a)
        r.answers << results::HistoryAnswer{
            a,       a,     QStringLiteral("Buy, \"at market\""),         QStringLiteral("Ctrl+B"),
            400 + n, a - 1, a == 2 ? QStringLiteral("Ctrl+V") : QString()};
    return r;
}

// A copy of this test that sends what waits and is stopped dead after the desk took the
// first run, before that run leaves the queue.
int send_and_die(const QString& history, const QString& conninfo) {
    if (!desk::open_desk(desk_connection, conninfo))
        return 2;
    desk::DeskOutbox outbox(history);
    outbox.after_each_sent = [] { ::_exit(9); };
    outbox.send(desk_connection, QStringLiteral("alice"));
    return 3; // not reached when anything was sent
}

} // namespace

class TestDeskOutbox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void every_run_arrives_once();
    void link_sends_in_the_background_and_tries_again();
    void uri_reaches_the_desk();
    void desk_figures_are_each_traders_own_data();
    void desk_figures_are_each_traders_own();

private:
    int desk_count(const QString& sql);
    void keep(results::HistoryStore& history, int n, const QString& group = "General");

    std::unique_ptr<PgCluster> m_pg;
    QString m_conninfo;
};

int TestDeskOutbox::desk_count(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database("owner", false));
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

void TestDeskOutbox::keep(results::HistoryStore& history, int n, const QString& group) {
    QVERIFY(history.write_run(record(n, group)));
}

void TestDeskOutbox::initTestCase() {
    m_pg = std::make_unique<PgCluster>();
    QVERIFY2(m_pg->ok(), qPrintable(m_pg->error()));
    const QString why = test_support::make_desk(*m_pg, desk_db, {"alice", "bob"}, {"carol"});
    QVERIFY2(why.isEmpty(), qPrintable(why));
    m_conninfo = m_pg->conninfo("alice", desk_db);
}

void TestDeskOutbox::cleanupTestCase() {
    QSqlDatabase::removeDatabase("owner");
    QSqlDatabase::removeDatabase(desk_connection);
    QSqlDatabase::removeDatabase("head");
    m_pg.reset();
}

void TestDeskOutbox::every_run_arrives_once() {
    QTemporaryDir dir;
    const QString file = dir.filePath("history.db");
    results::HistoryStore history(file);
    QCOMPARE(history.open(), results::HistoryStore::State::Ready);
    keep(history, 0); // kept before the desk was set: not the desk's
    desk::DeskOutbox outbox(file);
    QVERIFY(outbox.start_queueing());
    for (int n = 1; n <= 3; ++n)
        keep(history, n);
    QCOMPARE(outbox.waiting(), 3);

    // Server down: nothing leaves.
    QVERIFY(m_pg->stop());
    QVERIFY(!desk::open_desk(desk_connection, m_conninfo));
    QCOMPARE(outbox.waiting(), 3);

    // Back up: all three arrive with their answers as kept.
    QVERIFY(m_pg->start());
    QVERIFY(desk::open_desk("owner", m_pg->conninfo(m_pg->superuser(), desk_db)));
    QVERIFY(desk::open_desk(desk_connection, m_conninfo));
    desk::DeskOutbox::Sending sent = outbox.send(desk_connection, "alice");
    QVERIFY2(sent.result, qPrintable(sent.result.error));
    QCOMPARE(sent.sent, 3);
    QCOMPARE(sent.waiting, 0);
    QCOMPARE(desk_count("SELECT count(*) FROM runs"), 3);
    QCOMPARE(desk_count("SELECT count(*) FROM answers"), 6);
    QCOMPARE(desk_count(QString("SELECT count(*) FROM runs WHERE trader = 'alice' AND "
                                "rating = 1501.5 AND elapsed_ms = 1001 AND "
                                "extract(epoch FROM started) = %1")
                            .arg(record(1).run.started.toSecsSinceEpoch())),
             1);
    QCOMPARE(desk_count("SELECT count(*) FROM answers WHERE question_name = 'Buy, \"at market\"' "
                        "AND error_details = 'Ctrl+V' AND errors = 1"),
             3);

    // The server stops after the first of two runs: the second waits, then arrives.
    keep(history, 4);
    keep(history, 5);
    outbox.after_each_sent = [this] { m_pg->stop(); };
    sent = outbox.send(desk_connection, "alice");
    QCOMPARE(sent.sent, 1);
    QVERIFY(!sent.result);
    QCOMPARE(sent.waiting, 1);
    outbox.after_each_sent = nullptr;
    QVERIFY(m_pg->start());
    QVERIFY(desk::open_desk("owner", m_pg->conninfo(m_pg->superuser(), desk_db)));
    QVERIFY(desk::open_desk(desk_connection, m_conninfo));
    sent = outbox.send(desk_connection, "alice");
    QVERIFY2(sent.result, qPrintable(sent.result.error));
    QCOMPARE(sent.sent, 1);
    QCOMPARE(desk_count("SELECT count(*) FROM runs"), 5);

    // The program is stopped dead after the desk took a run and before it left the queue:
    // the run is sent again and the desk keeps it once.
    keep(history, 6);
    keep(history, 7);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--send-and-die", file, m_conninfo});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 9);
    QCOMPARE(desk_count("SELECT count(*) FROM runs"), 6);
    QCOMPARE(outbox.waiting(), 2);
    sent = outbox.send(desk_connection, "alice");
    QVERIFY2(sent.result, qPrintable(sent.result.error));
    QCOMPARE(sent.sent, 2);
    QCOMPARE(sent.waiting, 0);
    QCOMPARE(desk_count("SELECT count(*) FROM runs"), 7);
    QCOMPARE(desk_count("SELECT count(DISTINCT run_id) FROM runs"), 7);
    QCOMPARE(desk_count("SELECT count(*) FROM answers"), 14);
    QCOMPARE(desk_count("SELECT count(*) FROM traders"), 1);
}

void TestDeskOutbox::link_sends_in_the_background_and_tries_again() {
    using Link = desk::DeskState::Link;
    QTemporaryDir dir;
    const QString file = dir.filePath("history.db");
    results::HistoryStore history(file);
    QCOMPARE(history.open(), results::HistoryStore::State::Ready);
    const QString linked = QStringLiteral("SELECT count(*) FROM runs WHERE group_name = 'Linked'");
    desk::DeskLink link(file, m_conninfo, "alice");
    link.set_retry_interval(std::chrono::milliseconds(100));
    link.start();
    QTRY_COMPARE(link.state(), (desk::DeskState{Link::Connected, 0, {}}));

    keep(history, 1, "Linked");
    keep(history, 2, "Linked");
    link.runKept();
    QTRY_COMPARE(desk_count(linked), 2);
    QTRY_COMPARE(link.state(), (desk::DeskState{Link::Connected, 0, {}}));

    // Server gone: an idle link notices by itself; a run kept then waits and the trader is
    // told why, without a box.
    QVERIFY(m_pg->stop());
    QTRY_COMPARE(link.state().link, Link::Unreachable);
    keep(history, 3, "Linked");
    link.runKept();
    QTRY_COMPARE(link.state().link, Link::Unreachable);
    QTRY_COMPARE(link.state().waiting, 1);
    QVERIFY(!link.state().reason.isEmpty());

    // Back: the link tries again by itself and the run arrives.
    QVERIFY(m_pg->start());
    QVERIFY(desk::open_desk("owner", m_pg->conninfo(m_pg->superuser(), desk_db)));
    QTRY_COMPARE_WITH_TIMEOUT(link.state(), (desk::DeskState{Link::Connected, 0, {}}), 20000);
    QCOMPARE(desk_count(linked), 3);

    // The desk, not the setting, says who is a head of desk.
    QTemporaryDir head_dir;
    QCOMPARE(results::HistoryStore(head_dir.filePath("history.db")).open(),
             results::HistoryStore::State::Ready);
    desk::DeskLink head(head_dir.filePath("history.db"), m_pg->conninfo("carol", desk_db), "carol");
    head.start();
    QTRY_COMPARE(head.state(), (desk::DeskState{Link::Connected, 0, {}, true}));
}

// libpq's URI form, which the driver cannot pass on, reaches the desk as pairs.
void TestDeskOutbox::uri_reaches_the_desk() {
    const QString uri = "postgresql://alice@/" + desk_db +
                        "?host=" + QUrl::toPercentEncoding(m_pg->socket_folder()) +
                        "&port=" + QString::number(m_pg->port());
    const platform::Result opened = desk::open_desk("uri", uri);
    QVERIFY2(opened, qPrintable(opened.error));
    QSqlQuery q(QSqlDatabase::database("uri", false));
    QVERIFY(q.exec("SELECT session_user") && q.next());
    QCOMPARE(q.value(0).toString(), QString("alice"));
    q = QSqlQuery();
    QSqlDatabase::removeDatabase("uri");
}

// Two traders' runs of two tests over two weeks, in both modes, with errors and a failed
// last run, as each keeps them and as the head of desk reads them.
void TestDeskOutbox::desk_figures_are_each_traders_own_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("days");
    QTest::newRow("all runs") << QString() << 0;
    QTest::newRow("practice") << "Practice" << 0;
    QTest::newRow("tests of the last 7 days") << "Test" << 7;
}

void TestDeskOutbox::desk_figures_are_each_traders_own() {
    QFETCH(QString, mode);
    QFETCH(int, days);
    static QTemporaryDir dir;
    static bool sent = false;
    // The desk keeps the figures of periods of the server's last month: "now" is now.
    static const QDateTime now = QDateTime::currentDateTime();
    const QString group = "Figures";
    const QStringList traders{"alice", "bob"};
    if (!sent) {
        for (int t = 0; t < traders.size(); ++t) {
            results::HistoryStore history(dir.filePath(traders[t] + ".db"));
            QCOMPARE(history.open(), results::HistoryStore::State::Ready);
            desk::DeskOutbox outbox(history.file());
            QVERIFY(outbox.start_queueing());
            // Two runs of long ago go first: the first run of a test is where "all days"
            // start, however old, and the desk keeps its figures as later runs come.
            for (int days_ago : {60, 45}) {
                results::HistoryRecord r = record(100 + days_ago, group);
                r.run.test_key = 1;
                r.run.test_name = "Test 1";
                r.run.started = now.addDays(-days_ago);
                r.answers[0].time_ms = 5000 + days_ago + t;
                QVERIFY(history.write_run(r));
            }
            for (int n = 0; n < 6 + 3 * t; ++n) {
                results::HistoryRecord r = record(n, group);
                r.run.test_key = 1 + n % 2;
                r.run.test_name = QString("Test %1").arg(r.run.test_key);
                r.run.mode = n % 3 ? "Test" : "Practice";
                r.run.started = now.addDays(-2 * n).addSecs(-60 * t);
                r.run.rating = n == 0 ? std::nullopt : std::optional<double>(900.25 * n + t);
                for (int a = 0; a < r.answers.size(); ++a) {
                    r.answers[a].time_ms = 300 + 37 * n + 11 * a + t;
                    r.answers[a].errors = (n + a + t) % 3 == 0;
                }
                QVERIFY(history.write_run(r));
            }
            QVERIFY(desk::open_desk(desk_connection, m_pg->conninfo(traders[t], desk_db)));
            const desk::DeskOutbox::Sending sending =
                outbox.send(desk_connection, traders[t] == "alice" ? "Alice" : "Bob");
            QVERIFY2(sending.result, qPrintable(sending.result.error));
            QCOMPARE(sending.waiting, 0);
        }
        sent = true;
    }
    QVERIFY(desk::open_desk("head", m_pg->conninfo("carol", desk_db)));
    QList<desk::DeskCell> cells;
    // A period the desk keeps no figures for is refused rather than read wrong.
    QVERIFY(!desk::read_desk_cells("head", {group, mode, desk::desk_days_kept + 1, now}, cells));
    const platform::Result read = desk::read_desk_cells("head", {group, mode, days, now}, cells);
    QVERIFY2(read, qPrintable(read.error));
    int compared = 0;
    for (const QString& trader : traders) {
        results::HistoryStore history(dir.filePath(trader + ".db"));
        QCOMPARE(history.open(), results::HistoryStore::State::Ready);
        for (int test = 1; test <= 2; ++test) {
            const results::HistoryFilter filter{group, test, mode, days, now};
            const QList<results::RunPoint> runs = history.runs(filter);
            const auto cell = std::find_if(cells.cbegin(), cells.cend(), [&](const auto& c) {
                return c.login == trader && c.test_key == test;
            });
            if (runs.isEmpty()) {
                QVERIFY2(cell == cells.cend(), qPrintable(trader));
                continue;
            }
            QVERIFY2(
                cell != cells.cend(),
                qPrintable(QString("%1 %2 of %3 cells").arg(trader).arg(test).arg(cells.size())));
            QCOMPARE(cell->display_name, trader == "alice" ? "Alice" : "Bob");
            QCOMPARE(cell->figures, desk::test_figures(runs, history.answers(filter)));
            ++compared;
        }
    }
    QCOMPARE(cells.size(), compared);
    QVERIFY(compared >= 2);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--send-and-die")
        return send_and_die(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestDeskOutbox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desk_outbox.moc"
