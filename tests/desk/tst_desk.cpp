/*
 * Checks the desk database's rules against a real PostgreSQL cluster started for the test.
 * initTestCase creates the desk database and three login roles, then runs the program's
 * --desk-setup command on it. It grants the trader and head roles, and has each trader write its
 * own trader, run and answer rows. The data-driven rights test tries each statement as one login
 * through as(), then re-reads bob's rows as superuser to prove nothing reached them. Rows added or
 * removed by earlier rights cases stay for later ones, so the order of rows in rights_data
 * matters. A second cluster with TLS checks that sslmode=verify-full accepts only the right CA and
 * host name.
 */
#include "desk/DeskSchema.h"
#include "support/PgCluster.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>
#include <utility>

using test_support::PgCluster;

namespace {

// The database every as() call uses unless it is given another, as initTestCase does for CREATE
// DATABASE.
const QString desk_db = QStringLiteral("brevik_desk");
// Fixed run ids let rights cases aim at one trader's run by id; alice's is also resent to check
// that a duplicate adds nothing.
const QString alice_run = QStringLiteral("a0000000-0000-4000-8000-000000000001");
const QString bob_run = QStringLiteral("b0000000-0000-4000-8000-000000000001");

// The folder of .sql migration files the desk schema is built from; latest_version counts its
// files.
QString migrations() {
    return desk::desk_migrations_folder();
}

// The version set-up brings a desk to: one migration file per version, from 1.
int latest_version() {
    // Only regular files ending in .sql are counted, so any other file in the folder leaves the
    // expected version unchanged; three migration files give 3.
    return int(QDir(migrations()).entryList({QStringLiteral("*.sql")}, QDir::Files).size());
}

// One INSERT into runs for run `id` owned by `trader`, with one question answered correctly, no
// errors and 900 ms elapsed. rights later reads bob's row by exactly errors = 0 and elapsed_ms =
// 900, so these figures must stay in step with that check.
QString run_row(const QString& id, const QString& trader) {
    return QStringLiteral(
               "INSERT INTO runs (run_id, trader, group_name, test_key, test_name, kind, mode,"
               " run_order, started, question_total, answered, correct, errors, elapsed_ms,"
               " test_time_ms, rating) VALUES ('%1', '%2', 'General', 1, 'All order keys',"
               " 'Keyboard', 'Test', 'Random', now(), 1, 1, 1, 0, 900, 900, 900)")
        .arg(id, trader);
}

// Run and trader are separate arguments so a case can name another's run, or write under another's
// login. The second arg() fills %3 once %1 and %2 are filled.
QString answer_row(const QString& run, const QString& trader, int number) {
    return QStringLiteral(
               "INSERT INTO answers (run_id, trader, number, question_key, question_name,"
               " expected, time_ms, errors, error_details) VALUES ('%1', '%2', %3, 1, 'Buy',"
               " 'Ctrl+B', 900, 0, '')")
        .arg(run, trader)
        .arg(number);
}

// A published_groups row for group General; %1 is its version, the hash is 64 'a' characters and
// the archive a single zero byte. Each case passes its own version: 1, 2 or 3.
const QString publish =
    QStringLiteral("INSERT INTO published_groups (group_name, version, sha256, archive) VALUES "
                   "('General', %1, repeat('a', 64), '\\x00')");

// A pass mark for test key %1 of General. Cases pass distinct keys so later cases can change or
// remove one mark by its key, and one case swaps the 0.1 error rate by text replacement.
const QString mark =
    QStringLiteral("INSERT INTO pass_marks (group_name, test_key, max_rating, max_error_rate) "
                   "VALUES ('General', %1, 1000, 0.1)");

} // namespace

// QTest runs these slots in declaration order, and rights runs once per row of rights_data, all on
// the cluster and rows initTestCase made.
class TestDesk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void set_up_of_an_unreachable_desk_says_why();
    void set_up_again_changes_nothing();
    void rights_data();
    void rights();
    void server_certificate_is_checked_data();
    void server_certificate_is_checked();

private:
    // Runs `sql` as `login`: the number of rows it returned or changed, or -1 when the
    // server refused it (its words in `m_why`).
    int as(const QString& login, const QString& sql, const QString& database = desk_db);

    // Built in initTestCase and used by every slot except server_certificate_is_checked, which
    // starts a cluster of its own.
    std::unique_ptr<PgCluster> m_pg;
    // Cleared at the start of each as() call and set only on a refusal, so it is empty after any
    // success.
    QString m_why;
};

// Each call opens a connection named as_<login> and removes it before returning, so no connection
// outlives a call. The inner braces end the QSqlQuery first, as Qt needs before removeDatabase.
int TestDesk::as(const QString& login, const QString& sql, const QString& database) {
    const QString name = QStringLiteral("as_") + login;
    int result = -1;
    m_why.clear();
    {
        // A failed open leaves result at -1 and keeps open_desk's reason in m_why.
        if (const platform::Result opened = desk::open_desk(name, m_pg->conninfo(login, database));
            !opened) {
            m_why = opened.error;
        } else {
            // false: use the connection open_desk already opened, without opening it again.
            QSqlQuery q(QSqlDatabase::database(name, false));
            // Statements on lines of their own run one by one in one session; the last counts.
            for (const QString& statement : sql.split(QStringLiteral(";\n"))) {
                // The first refusal stops the loop and sets -1, whatever counts earlier statements
                // gave.
                if (!q.exec(statement)) {
                    m_why = q.lastError().databaseText();
                    result = -1;
                    break;
                }
                // For a SELECT, Qt leaves numRowsAffected undefined, so rows are counted by
                // stepping through them; reading both runs gives 2.
                result = q.isSelect() ? 0 : q.numRowsAffected();
                while (q.isSelect() && q.next())
                    ++result;
            }
        }
    }
    // Outside the block, so no query on the connection is alive when it is removed.
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Order matters here: the database and roles come first, then the program's set-up, then the role
// grants, then the rows each login writes.
void TestDesk::initTestCase() {
    m_pg = std::make_unique<PgCluster>();
    // Nothing else can run without a cluster; the failure message is the cluster's own error.
    QVERIFY2(m_pg->ok(), qPrintable(m_pg->error()));
    const QString su = m_pg->superuser();
    // Run in the postgres database because desk_db does not exist yet; CREATE DATABASE returns no
    // rows, so as() gives 0.
    QCOMPARE(as(su, "CREATE DATABASE " + desk_db, "postgres"), 0);
    for (const char* login : {"alice", "bob", "carol"})
        QVERIFY2(as(su, QStringLiteral("CREATE ROLE %1 LOGIN").arg(login)) == 0, qPrintable(m_why));
    // Set up as the desk's owner would: with the program's own command.
    QProcess setup;
    // The program itself does the set-up as a separate process, given the superuser's connection
    // string to the new database.
    setup.start(BREVIK_PROGRAM, {"--desk-setup", m_pg->conninfo(su, desk_db)});
    // Waits at most 60 seconds, so a hang fails the test instead of blocking it.
    QVERIFY(setup.waitForFinished(60000));
    // Success means nothing on stderr, exit code 0, and stdout naming the step from an empty desk,
    // version 0, to the number of migration files.
    QCOMPARE(setup.readAllStandardError(), QByteArray());
    QCOMPARE(setup.exitCode(), 0);
    QCOMPARE(setup.readAllStandardOutput(),
             QStringLiteral("The desk's schema went from version 0 to %1.\n")
                 .arg(latest_version())
                 .toUtf8());
    // The superuser connection named owner stays open for the whole run;
    // set_up_again_changes_nothing updates the schema through it, and cleanupTestCase removes it.
    QVERIFY(desk::open_desk("owner", m_pg->conninfo(su, desk_db)));
    QVERIFY2(as(su, "GRANT brevik_trader TO alice, bob") == 0, qPrintable(m_why));
    QVERIFY2(as(su, "GRANT brevik_head TO carol") == 0, qPrintable(m_why));
    // Each trader's own rows, written as that trader.
    for (const auto& [login, run] : {std::pair{"alice", alice_run}, std::pair{"bob", bob_run}}) {
        QVERIFY2(
            as(login,
               QStringLiteral("INSERT INTO traders (display_name) VALUES ('%1')").arg(login)) == 1,
            qPrintable(m_why));
        QVERIFY2(as(login, run_row(run, login)) == 1, qPrintable(m_why));
        QVERIFY2(as(login, answer_row(run, login, 1)) == 1, qPrintable(m_why));
    }
    // carol, as head, writes the pass mark for test key 1 that the later read and change cases
    // expect.
    QVERIFY2(as("carol", mark.arg(1)) == 1, qPrintable(m_why));
}

// The owner connection is removed before the cluster it points at is destroyed.
void TestDesk::cleanupTestCase() {
    QSqlDatabase::removeDatabase("owner");
    m_pg.reset();
}

// Points set-up at a socket folder with /none appended, where no server listens. It must exit with
// code 1, print nothing on stdout, and name the host in its error.
void TestDesk::set_up_of_an_unreachable_desk_says_why() {
    QProcess setup;
    setup.start(BREVIK_PROGRAM,
                {"--desk-setup", "host=" + m_pg->socket_folder() + "/none dbname=" + desk_db});
    QVERIFY(setup.waitForFinished(60000));
    QCOMPARE(setup.exitCode(), 1);
    QCOMPARE(setup.readAllStandardOutput(), QByteArray());
    const QString error = QString::fromLocal8Bit(setup.readAllStandardError());
    QVERIFY2(error.startsWith("brevik: cannot reach the desk: ") && error.contains("/none"),
             qPrintable(error));
}

// Running the migrations again on a desk already at the latest version must give from and to both
// equal to it, and keep the two runs written in initTestCase.
void TestDesk::set_up_again_changes_nothing() {
    desk::DeskSchemaUpdate update;
    const platform::Result done = desk::update_desk_schema("owner", migrations(), &update);
    QVERIFY2(done, qPrintable(done.error));
    QCOMPARE(update.from, latest_version());
    QCOMPARE(update.to, latest_version());
    QCOMPARE(as(m_pg->superuser(), "SELECT * FROM runs"), 2);
}

// -1: refused by the server. Otherwise the rows read or changed; 0 changed means the
// rows of another trader were not even seen.
void TestDesk::rights_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    // Each row holds a tag, a login, one or more statements joined by ";\n", and the result as()
    // must return.
    const auto row = [](const char* name, const QString& login, const QString& sql, int rows) {
        QTest::newRow(name) << login << sql << rows;
    };
    // Reading
    row("trader reads own runs only", "alice", "SELECT * FROM runs", 1);
    row("trader reads own answers only", "alice", "SELECT * FROM answers", 1);
    row("trader reads own trader row only", "alice", "SELECT * FROM traders", 1);
    row("trader finds no other's run by id", "alice",
        "SELECT * FROM runs WHERE run_id = '" + bob_run + "'", 0);
    // Even after SET ROLE to the trader role, alice still sees only her one run.
    row("set role does not widen a trader's rows", "alice",
        "SET ROLE brevik_trader;\nSELECT * FROM runs", 1);
    row("head reads every run", "carol", "SELECT * FROM runs", 2);
    row("head reads every answer", "carol", "SELECT * FROM answers", 2);
    row("head reads every trader", "carol", "SELECT * FROM traders", 2);
    // Nothing has been published yet when this row runs, so 0 only shows that the read is allowed;
    // a head publishes further down.
    row("trader reads published groups", "alice", "SELECT * FROM published_groups", 0);
    // Only the mark for key 1 from initTestCase exists at this point, so the count is 1.
    row("trader reads the pass marks", "alice", "SELECT * FROM pass_marks", 1);
    row("head reads the pass marks", "carol", "SELECT * FROM pass_marks", 1);
    // The figures the server keeps for the desk view
    row("trader reads own figures only", "alice", "SELECT * FROM run_figures", 1);
    row("head reads every run's figures", "carol", "SELECT * FROM run_figures", 2);
    // Both runs got their one answer after the run row was written in initTestCase, and each shows
    // one time and one answer.
    row("an answer added later is figured", "carol",
        "SELECT * FROM run_figures WHERE cardinality(times) = 1 AND all_answers = 1", 2);
    row("trader cannot write figures", "alice",
        "UPDATE run_figures SET all_median = 1 WHERE trader = 'alice'", -1);
    // Here -1 means the server refused the call itself, not that the function found nothing.
    row("trader cannot figure runs by hand", "alice",
        "SELECT refigure_test('bob', 'General', 1, 'infinity')", -1);
    // Adding
    row("trader adds a run of its own", "alice",
        run_row("a0000000-0000-4000-8000-000000000002", "alice"), 1);
    // alice naming bob as a run's trader is refused outright, not filtered down to 0 rows.
    row("trader cannot add a run for another", "alice",
        run_row("a0000000-0000-4000-8000-000000000003", "bob"), -1);
    // Answers to bob's run are refused whether alice writes them under her own name or under
    // bob's.
    row("trader cannot add answers to another's run", "alice", answer_row(bob_run, "alice", 2), -1);
    row("trader cannot add answers in another's name", "alice", answer_row(bob_run, "bob", 2), -1);
    // alice_run already exists; ON CONFLICT DO NOTHING turns the resent row into no change, 0
    // rows, instead of an error.
    row("a resent run adds nothing", "alice",
        run_row(alice_run, "alice") + " ON CONFLICT (run_id) DO NOTHING", 0);
    row("trader cannot add a trader row for another", "alice",
        "INSERT INTO traders (login, display_name) VALUES ('carol', 'Carol')", -1);
    row("trader cannot publish", "alice", publish.arg(1), -1);
    // carol publishes version 2; version 1 was only tried by alice, and version 3 is tried with
    // another publisher's name.
    row("head publishes", "carol", publish.arg(2), 1);
    row("head cannot publish in another's name", "carol",
        "INSERT INTO published_groups (group_name, version, sha256, archive, published_by)"
        " VALUES ('General', 3, repeat('b', 64), '\\x00', 'alice')",
        -1);
    row("head cannot add a run for a trader", "carol",
        run_row("c0000000-0000-4000-8000-000000000001", "alice"), -1);
    // Key 2 is removed again by "head removes a pass mark" further down.
    row("head sets a pass mark", "carol", mark.arg(2), 1);
    row("trader cannot set a pass mark", "alice", mark.arg(3), -1);
    row("head cannot set a pass mark in another's name", "carol",
        "INSERT INTO pass_marks (group_name, test_key, max_rating, max_error_rate, set_by)"
        " VALUES ('General', 4, 1000, 0.1, 'alice')",
        -1);
    // replace turns the 0.1 error rate into 1.5, and a rate above 1 is refused.
    row("a pass mark is a share of answers at most", "carol", mark.arg(5).replace("0.1)", "1.5)"),
        -1);
    // Changing
    row("trader renames itself", "alice", "UPDATE traders SET display_name = 'Alice A.'", 1);
    // Run as bob, so the rename alice made in the row above must stay as it is.
    row("trader cannot rename another", "bob",
        "UPDATE traders SET display_name = 'x' WHERE login = 'alice'", 0);
    row("trader cannot change its runs", "alice", "UPDATE runs SET errors = 0", -1);
    row("trader cannot delete its runs", "alice", "DELETE FROM runs", -1);
    row("trader cannot delete answers", "alice", "DELETE FROM answers", -1);
    row("head cannot change runs", "carol", "UPDATE runs SET errors = 0", -1);
    row("head cannot delete runs", "carol", "DELETE FROM runs", -1);
    row("trader cannot change a pass mark", "alice", "UPDATE pass_marks SET max_rating = 1", -1);
    row("trader cannot remove a pass mark", "alice", "DELETE FROM pass_marks", -1);
    // Key 1 is the mark written in initTestCase, so one row changes.
    row("head changes a pass mark", "carol",
        "UPDATE pass_marks SET max_rating = 900 WHERE test_key = 1", 1);
    row("head removes a pass mark", "carol", "DELETE FROM pass_marks WHERE test_key = 2", 1);
    row("trader cannot turn off row security", "alice",
        "ALTER TABLE runs DISABLE ROW LEVEL SECURITY", -1);
    row("trader cannot change the schema version", "alice",
        "INSERT INTO schema_version (version) VALUES (99)", -1);
}

// After every case, two superuser reads must each find exactly one row: bob's run with the figures
// run_row wrote, and bob's trader row under the name 'bob'.
void TestDesk::rights() {
    QFETCH(QString, login);
    QFETCH(QString, sql);
    QFETCH(int, rows);
    QCOMPARE(as(login, sql), rows);
    // A case that succeeds must also leave m_why empty.
    if (rows >= 0)
        QVERIFY2(m_why.isEmpty(), qPrintable(m_why));
    // Whatever was tried, the other trader's rows are as they were written.
    QCOMPARE(as(m_pg->superuser(), "SELECT * FROM runs WHERE trader = 'bob' AND errors = 0 AND "
                                   "elapsed_ms = 900"),
             1);
    QCOMPARE(as(m_pg->superuser(), "SELECT * FROM traders WHERE display_name = 'bob'"), 1);
}

namespace {

// Runs openssl in `folder` with stdout and stderr merged. It returns true only if the command ends
// within 60 seconds, normally, with exit code 0.
bool openssl(const QString& folder, const QStringList& arguments) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("openssl", arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A desk CA and the server's certificate for "localhost" signed by it; another CA beside.
bool make_certificates(const QString& folder) {
    // Options shared by every request: a new P-256 key, written without a passphrase (-nodes).
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // The extension file puts DNS:localhost in the server certificate's subject alternative name.
    // The comma expression lets the file close inside the && chain, and any step that fails ends
    // the chain with false.
    QFile ext(folder + "/ext");
    return ext.open(QIODevice::WriteOnly) && ext.write("subjectAltName=DNS:localhost\n") > 0 &&
           (ext.close(), true) &&
           openssl(folder, QStringList{"req", "-x509"} + ec +
                               QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-subj",
                                           "/CN=Brevik test desk CA", "-days", "2"}) &&
           openssl(folder, QStringList{"req"} + ec +
                               QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                                           "/CN=localhost"}) &&
           openssl(folder,
                   {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                    "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "ext"}) &&
           openssl(folder, QStringList{"req", "-x509"} + ec +
                               QStringList{"-keyout", "other.key", "-out", "other.crt", "-subj",
                                           "/CN=Another CA", "-days", "2"});
}

} // namespace

// sslmode=verify-full takes only the desk's own certificate, under the name it was made for.
void TestDesk::server_certificate_is_checked_data() {
    // Each row gives the host to connect to, the CA file to check with, and whether the connection
    // must open.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("reached");
    QTest::newRow("the desk's CA and name") << "localhost"
                                            << "ca.crt" << true;
    QTest::newRow("another CA") << "localhost"
                                << "other.crt" << false;
    // The same server reached by its address; the certificate names only localhost, so verify-full
    // refuses it.
    QTest::newRow("a name the certificate is not for") << "127.0.0.1"
                                                       << "ca.crt" << false;
    // make_certificates never writes missing.crt, so there is no root to check against.
    QTest::newRow("no CA to check with") << "localhost"
                                         << "missing.crt" << false;
}

// Connects as the superuser to the TLS cluster and compares the outcome with the row; a refusal
// must carry the "cannot reach the desk: " prefix.
void TestDesk::server_certificate_is_checked() {
    QFETCH(QString, host);
    QFETCH(QString, root);
    QFETCH(bool, reached);
    // Static, so one TLS cluster serves all four rows. It is built on the first row and reset on
    // the row tagged "no CA to check with", so that row must stay last.
    static std::unique_ptr<PgCluster> pg;
    if (!pg) {
        // Created without starting, so the certificates exist in its folder before the server
        // starts with ssl=on.
        pg = std::make_unique<PgCluster>(false);
        const QString folder = pg->socket_folder();
        QVERIFY(make_certificates(folder));
        QVERIFY(pg->give_to_server(folder + "/server.key"));
        QVERIFY(pg->give_to_server(folder + "/server.crt"));
        QVERIFY2(pg->start({"ssl=on", "ssl_cert_file=" + folder + "/server.crt",
                            "ssl_key_file=" + folder + "/server.key"},
                           true),
                 qPrintable(pg->error()));
    }
    // Only host and root vary between rows; the CA files are looked for in the socket folder,
    // where make_certificates wrote them.
    const QString conninfo =
        QStringLiteral("host=%1 port=%2 dbname=postgres user=%3 sslmode=verify-full "
                       "sslrootcert=%4/%5")
            .arg(host)
            .arg(pg->port())
            .arg(pg->superuser(), pg->socket_folder(), root);
    // Removed at once, because only whether the connection opened matters.
    const platform::Result opened = desk::open_desk("ssl", conninfo);
    QSqlDatabase::removeDatabase("ssl");
    QVERIFY2(bool(opened) == reached, qPrintable(opened.error));
    if (!reached)
        QVERIFY(opened.error.startsWith("cannot reach the desk: "));
    // Reset on the last row's tag. If the rows were reordered, the cluster would be reset too
    // early, or never.
    if (QTest::currentDataTag() == QLatin1String("no CA to check with"))
        pg.reset();
}

QTEST_GUILESS_MAIN(TestDesk)
#include "tst_desk.moc"
