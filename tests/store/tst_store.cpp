/*
 * Tests the store layer over a group database kept in SQLite through Qt SQL. Connection opens and
 * checks a file, Query reads rows by column name or index, Command runs changes, and GroupSession
 * with its GroupCatalogue answers the program's lists in values. init gives every test, and every
 * data row, a fresh temporary folder and a Connection opened on the fixture from make_fixture;
 * cleanup deletes the connection before the folder that holds its file. Statements are written in
 * the spellings the program sends, such as "DELETE * FROM", "DISTINCT(col)" and trailing
 * semicolons, and some are checked against the statement log. Other tests cover quoting, splitting
 * long filter clauses over tests and tests2, a grammar for question clauses, refusal of files that
 * are no group database, recovery of a change cut short, and a NOCASE collation that folds all of
 * Unicode. The crash test reruns this executable with --hold-transaction so that a second process
 * holds a transaction open and is killed.
 */
#include "platform/FileFaults.h"
#include "store/CaseFolding.h"
#include "store/Command.h"
#include "store/Connection.h"
#include "store/GroupSession.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/SqlText.h"
#include "store/TestEncoding.h"
#include "support/CutShortChange.h"
#include "support/GroupDatabase.h"
#include "support/ReadOnlyFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <iostream>
#include <sys/stat.h>

namespace {

// A small group database: keys 1..4 (one without combination), two scenarios, tests
// with numtests 10 and 2, one with NULL tests2.
QString make_fixture(const QTemporaryDir& dir) {
    // Rows get keys in insert order: Buy 1, Sell 2, Cancel all 3, Unset 4. Sell's category is
    // stored as lower-case "orders", so a DISTINCT category list shows Orders only once. The
    // filter test's doubled apostrophes are stored as single ones, giving "WHERE (category IN
    // ('Orders')) ".
    const QString file = dir.filePath("hotdrill.kbt");
    test_support::make_group_database(
        file, {
                  "INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                  "('Buy','Ctrl+B','Orders','Buy')",
                  "INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                  "('Sell','Ctrl+S','orders','Sell')",
                  "INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Cancel "
                  "all','Ctrl+Alt+F12','Cancels','All')",
                  "INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                  "('Unset','None','Quotes','Level 2')",
                  "INSERT INTO tblScenarios "
                  "(displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,"
                  "choice3,choice4,choice5,scenario,reason) "
                  "VALUES ('Gap "
                  "up','Charts','Open','M','ROOT\\charts\\','gap.jpg','Wait','Buy','Sell','','','A "
                  "gap','Patience')",
                  "INSERT INTO tblScenarios "
                  "(displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,"
                  "choice3,choice4,choice5,scenario,reason) "
                  "VALUES ('Hit it','Tape','Open','K','','','1','','','','','Size on the "
                  "offer','Speed')",
                  "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Basic "
                  "keys','Keyboard',10,'1,2,3','')",
                  "INSERT INTO tblTests (testname,testtype,numtests,tests) VALUES "
                  "('Few','Keyboard',2,'3,1')",
                  "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Orders "
                  "filter','Keyboard',3,'WHERE (category IN (''Orders'')) ','')",
              });
    return file;
}

// Starts with first(), so a position left by an earlier read does not matter. Cells are joined by
// '|' and rows by ';', e.g. "Few|2;Orders filter|3". An empty result gives an empty string.
QString rows_of(store::Query& q, const QStringList& columns) {
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (const QString& c : columns)
            cells << q.text(c);
        rows << cells.join('|');
    }
    return rows.join(';');
}

// A SHA-256 of the whole file, used to show that opening changed no byte. If the file cannot be
// opened, readAll gives no data and the hash is that of empty input.
QByteArray digest(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Truncates and overwrites `path`; used to build the broken files.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Rows enough that changing them all overflows a small page cache into the file itself.
void add_padding(const QString& file) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "padding");
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE padding (t TEXT)");
        q.exec("BEGIN");
        for (int i = 0; i < 300; ++i)
            q.exec("INSERT INTO padding VALUES ('" + QString(2000, QChar('a' + i % 26)) + "')");
        q.exec("COMMIT");
        db.close();
    }
    QSqlDatabase::removeDatabase("padding");
}

// The child side of the crash test: a writer in the middle of a transaction, its changes
// partly in the database file already, waiting to be killed.
int hold_transaction(const QString& file) {
    // With cache_size at 10 pages, rewriting about 600 KB of padding cannot stay in memory, so
    // changed pages reach the database file before any commit, with the journal beside it. "ready"
    // is printed only when every step succeeded. Failing to open returns 2.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
    db.setDatabaseName(file);
    if (!db.open())
        return 2;
    QSqlQuery q(db);
    const bool changed = q.exec("PRAGMA cache_size=10") && q.exec("BEGIN") &&
                         q.exec("DELETE FROM tblTests") &&
                         q.exec("UPDATE padding SET t = upper(t)");
    std::cout << (changed ? "ready" : "failed") << std::endl;
    // The parent never writes to stdin, so this blocks until the parent kills the process.
    std::cin.get(); // until killed
    return 0;
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void catalogue_data();
    void catalogue();
    void changes_and_keys_never_reused();
    void change_catalogue_data();
    void change_catalogue();
    void apostrophes_round_trip();
    void guarded_change_reports_failure();
    void catalogue_answers_in_values();
    void query_rows_and_nulls();
    void query_values_of_every_kind();
    void query_columns_by_index();
    void query_refusals_are_reported_data();
    void query_refusals_are_reported();
    void filter_clause_split_data();
    void filter_clause_split();
    void question_clauses_data();
    void question_clauses();
    void opening_refuses_and_leaves_bad_files_data();
    void opening_refuses_and_leaves_bad_files();
    void change_cut_short_by_a_crash_is_rolled_back();
    void change_cut_short_in_a_read_only_folder_is_left_alone();
    void names_compare_by_full_case_folding_data();
    void names_compare_by_full_case_folding();
    void same_name_in_the_program_data();
    void same_name_in_the_program();

private:
    // Both are owned here, created in init and deleted in cleanup.
    QTemporaryDir* m_dir = nullptr;
    store::Connection* m_db = nullptr;
};

// QTest calls this before each test function and each data row, so no change made by one test
// reaches another.
void TestStore::init() {
    m_dir = new QTemporaryDir;
    m_db = new store::Connection;
    QVERIFY(m_db->open(make_fixture(*m_dir)));
}

// The connection goes first, so its file is closed before the temporary folder removes it.
void TestStore::cleanup() {
    delete m_db;
    delete m_dir;
}

// Rows cover the statement forms the program sends. "as" and "AS" both name the column, and a
// trailing ';' is accepted. DISTINCT works with and without parentheses. Text comparisons ignore
// case: 'BUY' matches Buy, 'sell' finds key 2, 'few' finds test 2. Numeric sorting puts 10 after
// 3. In "filter count", Cancel all is dropped by NOT IN and Unset by keys <> 'None', although its
// type matches, which leaves keys 1 and 2. A NULL tests2 and an empty choice4 both read as empty
// cells.
void TestStore::catalogue_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("rows");
    QTest::newRow("count tests")
        << "SELECT count(key) as totcnt FROM tblTests WHERE testtype='Keyboard'"
        << QStringList{"totcnt"} << "3";
    QTest::newRow("count AS ;") << "SELECT count(key) AS totcnt FROM tblKeys;"
                                << QStringList{"totcnt"} << "4";
    QTest::newRow("list numeric sort")
        << "SELECT testname, key, numtests, tests FROM tblTests WHERE testtype='Keyboard' ORDER BY "
           "numtests ASC"
        << QStringList{"testname", "numtests"} << "Few|2;Orders filter|3;Basic keys|10";
    QTest::newRow("list desc") << "SELECT testname, key, numtests, tests FROM tblTests WHERE "
                                  "testtype='Keyboard' ORDER BY key DESC"
                               << QStringList{"key"} << "3;2;1";
    QTest::newRow("keys list")
        << "SELECT key,keys,displayname,category,type FROM tblKeys ORDER BY displayname ASC"
        << QStringList{"displayname"} << "Buy;Cancel all;Sell;Unset";
    QTest::newRow("scenario list")
        << "SELECT key,optiontype,displayname,category,type FROM tblScenarios ORDER BY key ASC"
        << QStringList{"optiontype", "displayname"} << "M|Gap up;K|Hit it";
    QTest::newRow("distinct paren") << "SELECT DISTINCT(category) FROM tblKeys ORDER BY category;"
                                    << QStringList{"category"} << "Cancels;Orders;Quotes";
    QTest::newRow("distinct plain") << "SELECT DISTINCT type FROM tblKeys ORDER by type"
                                    << QStringList{"type"} << "All;Buy;Level 2;Sell";
    QTest::newRow("name check any case")
        << "SELECT count(key) as totcnt FROM tblKeys WHERE displayname='BUY'"
        << QStringList{"totcnt"} << "1";
    QTest::newRow("distinct displayname")
        << "SELECT DISTINCT(displayname) FROM tblKeys WHERE keys <> 'None' ORDER BY displayname;"
        << QStringList{"displayname"} << "Buy;Cancel all;Sell";
    QTest::newRow("select star") << "SELECT * FROM tblScenarios WHERE key=1"
                                 << QStringList{"imagepath", "imagefile", "choice4", "reason"}
                                 << "ROOT\\charts\\|gap.jpg||Patience";
    QTest::newRow("key by name") << "SELECT key FROM tblKeys WHERE displayname='sell'"
                                 << QStringList{"key"} << "2";
    QTest::newRow("name by key") << "SELECT displayname FROM tblKeys WHERE key=3"
                                 << QStringList{"displayname"} << "Cancel all";
    QTest::newRow("in list") << "SELECT key, displayname FROM tblKeys WHERE key IN (3,1)"
                             << QStringList{"key"} << "1;3";
    QTest::newRow("test by name") << "SELECT key FROM tblTests WHERE testname='few';"
                                  << QStringList{"key"} << "2";
    QTest::newRow("filter count") << "SELECT key FROM tblKeys WHERE ((category NOT IN ('Cancels')) "
                                     "OR (type IN ('Level 2')) ) AND keys <> 'None'"
                                  << QStringList{"key"} << "1;2";
    QTest::newRow("tests read back null tests2")
        << "SELECT tests,tests2 FROM tblTests WHERE key=2 ORDER BY tests"
        << QStringList{"tests", "tests2"} << "3,1|";
    QTest::newRow("question query")
        << "SELECT key, displayname, keys FROM tblKeys WHERE key IN (1,4) AND keys <> 'None'"
        << QStringList{"displayname"} << "Buy";
    QTest::newRow("scenario answer") << "SELECT keys,displayname FROM tblKeys WHERE key=1"
                                     << QStringList{"keys", "displayname"} << "Ctrl+B|Buy";
}

void TestStore::catalogue() {
    QFETCH(QString, statement);
    QFETCH(QStringList, columns);
    QFETCH(QString, rows);
    store::Query q(*m_db);
    QVERIFY(q.open(statement));
    QCOMPARE(rows_of(q, columns), rows);
    // The log's last entry is the opened statement exactly as it was passed.
    QCOMPARE(m_db->statement_log().last(), statement);
}

// After test 3 is deleted, the next insert gets key 4, not 3; after key 4 of tblKeys is deleted,
// the next gets 5. Deleted keys are never handed out again. "DELETE * FROM" is accepted as
// written.
void TestStore::changes_and_keys_never_reused() {
    store::Command c(*m_db);
    store::Query q(*m_db);
    QVERIFY(c.execute("DELETE * FROM tblTests WHERE key=3"));
    QVERIFY(c.execute("INSERT INTO tblTests (testname,numtests,testtype,tests) VALUES "
                      "('New',3,'Keyboard','1,2,3')"));
    QVERIFY(q.open("SELECT key FROM tblTests WHERE testname='New';"));
    QCOMPARE(q.integer("key"), qint64(4));
    QVERIFY(
        c.execute("UPDATE tblTests SET testname='Renamed', tests='2,1', numtests=2 WHERE key = 4"));
    QVERIFY(c.execute("UPDATE tblTests SET numtests=7 WHERE key=1"));
    QVERIFY(c.execute("DELETE * FROM tblKeys WHERE key=4"));
    QVERIFY(c.execute("INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                      "('Short','Ctrl+T','Orders','Short')"));
    QVERIFY(q.open("SELECT key FROM tblKeys WHERE displayname='Short'"));
    QCOMPARE(q.integer("key"), qint64(5));
    QVERIFY(q.open("SELECT testname, key, numtests, tests FROM tblTests WHERE testtype='Keyboard' "
                   "ORDER BY testname DESC"));
    // Ordered by name descending: the renamed row (key 4), then Few, then Basic keys with its
    // updated count of 7.
    QCOMPARE(rows_of(q, {"testname", "numtests"}), QString("Renamed|2;Few|2;Basic keys|7"));
}

// Each row runs one change, then a query that shows its effect. The inserted scenario gets key 3
// and the inserted filter test key 4. Filter text written with doubled apostrophes reads back with
// single ones. Deleting scenario 2 leaves a count of 1.
void TestStore::change_catalogue_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("rows");
    QTest::newRow("update key")
        << "UPDATE tblKeys SET displayname='Buy "
           "now',keys='Ctrl+Shift+B',category='Orders',type='Buy' WHERE key=1"
        << "SELECT key,keys,displayname,category,type FROM tblKeys ORDER BY key ASC"
        << QStringList{"displayname", "keys"}
        << "Buy now|Ctrl+Shift+B;Sell|Ctrl+S;Cancel all|Ctrl+Alt+F12;Unset|None";
    QTest::newRow("insert scenario")
        << "INSERT INTO tblScenarios "
           "(displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,"
           "choice3,choice4,choice5,scenario,reason) VALUES "
           "('Fade','Charts','Close','M','','','Sell','Buy',"
           "'Hold','','','Late rally','Weak volume')"
        << "SELECT * FROM tblScenarios WHERE key=3"
        << QStringList{"displayname", "choice3", "reason"} << "Fade|Hold|Weak volume";
    QTest::newRow("update scenario")
        << "UPDATE tblScenarios SET displayname='Gap',"
           " category='Charts', type='Open', optiontype='K', imagepath='', imagefile='', "
           "choice1='2',"
           " choice2='', choice3='', choice4='', choice5='', scenario='Gap', reason='Fast' WHERE "
           "key=1"
        << "SELECT key,optiontype,displayname,category,type FROM tblScenarios ORDER BY key ASC"
        << QStringList{"optiontype", "displayname"} << "K|Gap;K|Hit it";
    QTest::newRow("delete scenario")
        << "DELETE * FROM tblScenarios WHERE key=2"
        << "SELECT count(key) as totcnt FROM tblScenarios" << QStringList{"totcnt"} << "1";
    QTest::newRow("insert filter test")
        << "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES "
           "('Cats','Keyboard',2,'WHERE "
           "(category IN (''Orders'')) ','')"
        << "SELECT tests,tests2 FROM tblTests WHERE key=4 ORDER BY tests"
        << QStringList{"tests", "tests2"} << "WHERE (category IN ('Orders')) |";
    QTest::newRow("update filter test")
        << "UPDATE tblTests SET testname='Cats', testtype='Keyboard', numtests=1, tests='WHERE "
           "(type IN "
           "(''All'')) ', tests2='' WHERE key = 3"
        << "SELECT tests,tests2 FROM tblTests WHERE key=3 ORDER BY tests"
        << QStringList{"tests", "tests2"} << "WHERE (type IN ('All')) |";
}

void TestStore::change_catalogue() {
    QFETCH(QString, change);
    QFETCH(QString, check);
    QFETCH(QStringList, columns);
    QFETCH(QString, rows);
    store::Command c(*m_db);
    QVERIFY(c.execute(change));
    store::Query q(*m_db);
    QVERIFY(q.open(check));
    QCOMPARE(rows_of(q, columns), rows);
}

// double_apostrophes turns each ' into '', so the name sits inside a SQL literal and is stored as
// written. The lookup by the quoted name must succeed.
void TestStore::apostrophes_round_trip() {
    const QString name = "Bob's test";
    const QString statement = "INSERT INTO tblTests (testname,numtests,testtype,tests) VALUES ('" +
                              store::double_apostrophes(name) + "',3,'Keyboard','1,2,3')";
    QVERIFY(statement.contains("Bob''s test"));
    store::Command c(*m_db);
    QVERIFY(c.execute(statement));
    store::Query q(*m_db);
    QVERIFY(q.open("SELECT key FROM tblTests WHERE testname='" + store::double_apostrophes(name) +
                   "';"));
    // With keys descending, the first row is the one just inserted, and its name reads back
    // unchanged.
    QVERIFY(q.open("SELECT testname, key, numtests, tests FROM tblTests WHERE testtype='Keyboard' "
                   "ORDER BY key DESC"));
    QCOMPARE(q.text("testname"), name);
}

// The session opens its own connection on the same file. The triggers are made through that
// connection, and every DELETE on tblTests and tblKeys then aborts with 'kept'. delete_test fails
// with the engine's text and emits updateFailed once. delete_question emits no updateFailed; it
// reports a fixed message through engineError.
void TestStore::guarded_change_reports_failure() {
    store::GroupSession session;
    QVERIFY(session.ADOConnection1.open(m_db->file()));
    int reports = 0;
    QStringList errors;
    connect(&session, &store::GroupSession::updateFailed, [&] { ++reports; });
    connect(&session, &store::GroupSession::engineError, [&](const QString& m) { errors << m; });
    QSqlQuery refuse(session.ADOConnection1.database());
    for (const QString table : {"tblTests", "tblKeys"})
        QVERIFY(refuse.exec("CREATE TRIGGER keep_" + table + " BEFORE DELETE ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    store::GroupCatalogue& catalogue = session.catalogue();
    const platform::Result deleted = catalogue.delete_test(1);
    QVERIFY(!deleted);
    QVERIFY2(deleted.error.contains("kept"), qPrintable(deleted.error));
    QCOMPARE(reports, 1);
    // The question deletes are not guarded: they go to the general error report.
    QVERIFY(!catalogue.delete_question(store::ListMode::CustomKeys, {"1", "Buy", {}, {}, {}}));
    QCOMPARE(reports, 1);
    QCOMPARE(errors, QStringList{"The question \"Buy\" could not be deleted."});

    errors.clear();
    // With tblScenarios renamed, reading a scenario fails with exactly one engineError that names
    // the table.
    QVERIFY(refuse.exec("ALTER TABLE tblScenarios RENAME TO tblGone"));
    QVERIFY(!catalogue.scenario(1));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("tblScenarios"), qPrintable(errors[0]));

    // A failed open leaves the Query closed and returns a non-empty error.
    store::Query q(*m_db);
    const platform::Result opened = q.open("SELECT nothing FROM tblKeys");
    QVERIFY(!opened);
    QVERIFY(!q.is_open());
    QVERIFY(!opened.error.isEmpty());
}

// The catalogue reads with the statements the statement log expects and answers in values:
// rows as the lists show them, a scenario's answering key looked up, user text quoted.
void TestStore::catalogue_answers_in_values() {
    store::GroupSession session;
    QVERIFY(session.ADOConnection1.open(m_db->file()));
    store::GroupCatalogue& catalogue = session.catalogue();
    const QStringList& log = session.ADOConnection1.statement_log();

    // The `true` argument selects Keyboard tests. stored_key is the key as text, and the rows come
    // back in the order the argument names.
    const auto tests = catalogue.tests(true, "numtests ASC");
    QVERIFY(tests);
    QStringList names;
    for (const store::TestRow& t : *tests)
        names << t.name + '#' + QString::number(t.key) + '/' + t.stored_key;
    QCOMPARE(names, (QStringList{"Few#2/2", "Orders filter#3/3", "Basic keys#1/1"}));
    QCOMPARE(log.last(), "SELECT testname, key, numtests, tests FROM tblTests WHERE "
                         "testtype='Keyboard' ORDER BY numtests ASC");
    // No scenario tests: the count alone is asked.
    QCOMPARE(catalogue.tests(false, "testname ASC")->size(), 0);
    QCOMPARE(log.last(), "SELECT count(key) as totcnt FROM tblTests WHERE testtype='Scenario'");

    // The order "keys DESC" is sent as "optiontype DESC", so M comes before K. The concatenated
    // keys show M listed as "Choice" and K as "Key".
    const QList<store::QuestionRow> scenarios =
        catalogue.questions(store::ListMode::Scenarios, "keys DESC");
    QCOMPARE(scenarios.size(), 2);
    QCOMPARE(scenarios[0].keys + scenarios[1].keys, QString("ChoiceKey"));
    QVERIFY(log.last().endsWith(" ORDER BY optiontype DESC"));

    // Scenario 2's choice1 is '1', so its answer is looked up as key 1: Ctrl+B, Buy.
    const auto asked = catalogue.scenario_questions("WHERE key IN (2)");
    QVERIFY(asked && asked->size() == 1);
    QCOMPARE(asked->at(0).answer_keys + '|' + asked->at(0).answer_name, QString("Ctrl+B|Buy"));
    // Key 4 has keys 'None' and is left out, so only Buy answers.
    const auto keys = catalogue.key_questions("WHERE key IN (1,4)");
    QVERIFY(keys && keys->size() == 1);
    QCOMPARE(keys->at(0).displayname, QString("Buy"));

    QCOMPARE(catalogue.category_values(store::ListMode::CustomKeys).categories,
             (QStringList{"Cancels", "Orders", "Quotes"}));
    // The name check ignores case, so "BUY" is taken. The user's text is quoted, as the log shows
    // for "Bob's".
    QVERIFY(catalogue.question_name_taken(store::ListMode::CustomKeys, "BUY"));
    QVERIFY(!catalogue.question_name_taken(store::ListMode::CustomKeys, "Bob's"));
    QVERIFY(log.last().endsWith("WHERE displayname='Bob''s'"));

    QCOMPARE(catalogue.stored_test(2)->tests, QString("3,1"));
    // A key that does not exist still gives a result, with found false.
    QVERIFY(!catalogue.stored_test(99)->found);
    // Two inserts under the same name are both accepted. The tests column holds the first element
    // of each chosen pair joined by commas, and newest_test_key returns the later insert, whose
    // tests is "2".
    QVERIFY(catalogue.insert_choice_test("It's new", true, {{"1", "Buy"}, {"2", "Sell"}}));
    QVERIFY(catalogue.insert_choice_test("It's new", true, {{"2", "Sell"}}));
    const int newest = catalogue.newest_test_key("It's new");
    QCOMPARE(catalogue.stored_test(newest)->tests, QString("2"));
}

// move_to counts rows from 1: position 3 is the last of three rows, so next() reaches eof. Column
// names match in any case. NULL reads as "" through text() and as 0 through integer().
void TestStore::query_rows_and_nulls() {
    store::Query q(*m_db);
    QVERIFY(q.open("SELECT key, displayname FROM tblKeys WHERE key IN (1,2,3)"));
    QCOMPARE(q.count(), 3);
    q.move_to(3);
    QCOMPARE(q.text("DisplayName"), QString("Cancel all"));
    q.next();
    QVERIFY(q.eof());
    q.first();
    QCOMPARE(q.integer("key"), qint64(1));
    QVERIFY(q.open("SELECT tests2, numtests FROM tblTests WHERE key=2"));
    QCOMPARE(q.text("tests2"), QString(""));
    QVERIFY(q.open("SELECT tests2 AS n FROM tblTests WHERE key=2"));
    QCOMPARE(q.integer("n"), qint64(0));
}

// Non-ASCII text makes the round trip unchanged; the new row gets key 5.
void TestStore::query_values_of_every_kind() {
    store::Command c(*m_db);
    QVERIFY(c.execute("INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                      "('Café ½ – Größe','Ctrl+Ä','日本','')"));
    store::Query q(*m_db);
    QVERIFY(q.open("SELECT displayname, keys, category FROM tblKeys WHERE key=5"));
    QCOMPARE(rows_of(q, {"displayname", "keys", "category"}),
             QString("Café ½ – Größe|Ctrl+Ä|日本"));
    // Each storage class reads as text: a real as "2.5", NULL as empty, and the blob's bytes as
    // "AB". integer() converts the text '12' to 12 and NULL to 0.
    QVERIFY(q.open("SELECT 2.5 AS r, 7 AS i, '12' AS s, NULL AS n, x'4142' AS b"));
    QCOMPARE(rows_of(q, {"r", "i", "s", "n", "b"}), QString("2.5|7|12||AB"));
    q.first();
    QCOMPARE(q.integer("s"), qint64(12));
    QCOMPARE(q.integer("i"), qint64(7));
    QCOMPARE(q.integer("n"), qint64(0));
}

// column() maps a name in any case to an index, and an unknown name to -1. text(-1) gives an empty
// string, so appending it leaves each name unchanged.
void TestStore::query_columns_by_index() {
    store::Query q(*m_db);
    QVERIFY(q.open("SELECT key, displayname, NULL AS empty FROM tblKeys ORDER BY key"));
    const int name = q.column("DisplayName");
    const int empty = q.column("empty");
    QCOMPARE(q.column("missing"), -1);
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.text(name) + q.text(empty) + q.text(-1);
    QCOMPARE(names, (QStringList{"Buy", "Sell", "Cancel all", "Unset"}));
    // Past the last row, text() gives a null QString.
    QCOMPARE(q.text(name), QString()); // past the last row
}

// "failing row" is refused while its row is being read, not when it is prepared: the absolute
// value of the lowest 64-bit integer overflows. Two statements in one string are refused as well.
void TestStore::query_refusals_are_reported_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("words");
    QTest::newRow("no such column") << "SELECT absent FROM tblKeys"
                                    << "no such column: absent";
    QTest::newRow("syntax") << "SELECT FROM WHERE"
                            << "syntax error";
    QTest::newRow("two statements") << "SELECT 1; SELECT 2"
                                    << "multiple statements";
    QTest::newRow("failing row") << "SELECT abs(-9223372036854775807 - 1)"
                                 << "integer overflow";
}

void TestStore::query_refusals_are_reported() {
    QFETCH(QString, statement);
    QFETCH(QString, words);
    QStringList errors;
    // A first successful open ensures the checks below show the failed open closing the query, not
    // a query that was never opened.
    store::Query q(*m_db);
    QVERIFY(q.open("SELECT key FROM tblKeys"));
    const platform::Result opened = q.open(statement);
    if (!opened)
        errors << opened.error;
    QVERIFY(!opened);
    QVERIFY(!q.is_open());
    QCOMPARE(q.count(), 0);
    QVERIFY(q.eof());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(words), qPrintable(errors[0]));
}

// The clause gets "WHERE " in front, so 249 characters make 255, which fill tests. 250 characters
// spill 1 into tests2. 510 characters make 516, split 255 and 261. 511 characters are refused, so
// 516 is the most that can be stored.
void TestStore::filter_clause_split_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("tests_length");
    QTest::addColumn<int>("tests2_length");
    QTest::newRow("249") << 249 << 255 << 0;
    QTest::newRow("250") << 250 << 255 << 1;
    QTest::newRow("510") << 510 << 255 << 261;
    QTest::newRow("511") << 511 << -1 << -1;
}

void TestStore::filter_clause_split() {
    QFETCH(int, length);
    QFETCH(int, tests_length);
    QFETCH(int, tests2_length);
    QString clause;
    for (int i = 0; i < length; ++i)
        clause += QChar('a' + i % 26);
    const auto stored = store::split_filter_clause(clause);
    QCOMPARE(stored.has_value(), tests_length >= 0);
    if (!stored)
        return;
    QCOMPARE(int(stored->tests.size()), tests_length);
    QCOMPARE(int(stored->tests2.size()), tests2_length);
    // Joined back, the two columns give the whole prefixed clause, so the split loses nothing.
    QCOMPARE(stored->tests + stored->tests2, "WHERE " + clause);
}

// A comma list of numbers becomes "WHERE key IN (...)". A filter is wrapped in one more pair of
// parentheses. Refused rows give an empty clause: text outside the grammar, an empty list, an
// extra ')', a quote that ends early, and a lower-case "where". In "quote escape", '' keeps the
// rest inside one string literal, so the text passes and stays a single condition.
void TestStore::question_clauses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clause"); // empty: refused
    QTest::newRow("choice") << "12,7,30"
                            << "WHERE key IN (12,7,30)";
    QTest::newRow("filter one") << "WHERE (category IN ('Orders','Quotes')) "
                                << "WHERE ((category IN ('Orders','Quotes')) )";
    QTest::newRow("filter or")
        << "WHERE (category NOT IN ('Level 2')) OR (type IN ('Buy','Sell')) "
        << "WHERE ((category NOT IN ('Level 2')) OR (type IN ('Buy','Sell')) )";
    QTest::newRow("filter type only") << "WHERE (type IN ('It''s')) "
                                      << "WHERE ((type IN ('It''s')) )";
    QTest::newRow("injected list") << "1) OR 1=1 --"
                                   << "";
    QTest::newRow("empty list") << ""
                                << "";
    QTest::newRow("injected filter")
        << "WHERE (category IN ('A')) ) UNION SELECT name FROM sqlite_master --"
        << "";
    QTest::newRow("quote escape") << "WHERE (category IN ('A'')) OR 1=1 --')) "
                                  << "WHERE ((category IN ('A'')) OR 1=1 --')) )";
    QTest::newRow("broken quote") << "WHERE (category IN ('A')) OR 1=1 --')) "
                                  << "";
    QTest::newRow("lower where") << "where (category IN ('A')) "
                                 << "";
}

// value_or turns a refusal into the empty string that the data table uses for it.
void TestStore::question_clauses() {
    QFETCH(QString, text);
    QFETCH(QString, clause);
    const auto built = store::question_clause(text);
    QCOMPARE(built.value_or(QString()), clause);
    if (!built)
        return;
    // Whatever passes the grammar is one harmless condition.
    store::Query q(*m_db);
    QVERIFY(q.open(store::key_question_query(*built)));
    // The fixture has three keys with a combination, and no clause that passes the grammar may
    // widen the result beyond them.
    QVERIFY(q.count() <= 3);
}

// Markers in angle brackets stand for files built in the test, not literal content. "<truncated>"
// is half of the good file plus 100 bytes. "<unreadable>" is a full copy whose read fails with
// EACCES. "<fifo>" is a named pipe. "<foreign>" is an SQLite database with a tblKeys table but no
// tblScenarios. An empty file is refused as not a database.
void TestStore::opening_refuses_and_leaves_bad_files_data() {
    QTest::addColumn<QByteArray>("content"); // "<missing>" for no file
    QTest::addColumn<int>("problem");
    const int missing = int(store::DatabaseProblem::Missing),
              not_database = int(store::DatabaseProblem::NotDatabase),
              damaged = int(store::DatabaseProblem::Damaged);
    QTest::newRow("missing") << QByteArray("<missing>") << missing;
    QTest::newRow("empty") << QByteArray() << not_database;
    QTest::newRow("text") << QByteArray("just some notes\n") << not_database;
    QTest::newRow("access header")
        << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24) << not_database;
    QTest::newRow("truncated") << QByteArray("<truncated>") << damaged;
    QTest::newRow("unreadable") << QByteArray("<unreadable>")
                                << int(store::DatabaseProblem::Unreadable);
    // Opening a pipe for reading waits for a writer: it is refused as damage, at once.
    QTest::newRow("pipe") << QByteArray("<fifo>") << not_database;
    QTest::newRow("database of something else")
        << QByteArray("<foreign>") << int(store::DatabaseProblem::NotGroup);
}

void TestStore::opening_refuses_and_leaves_bad_files() {
    QFETCH(QByteArray, content);
    QFETCH(int, problem);
    const QString file = m_dir->filePath("broken.kbt");
    if (content == "<fifo>") {
        // The pipe is made with owner-only permissions, and the test goes no further if it cannot
        // be made.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (content == "<foreign>") {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE tblKeys (key INTEGER, notes TEXT)"));
        db.close();
        // The last handle is dropped before removeDatabase, as Qt expects.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("foreign");
    } else if (content == "<truncated>" || content == "<unreadable>") {
        QFile good(m_db->file());
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray all = good.readAll();
        write(file, content == "<truncated>" ? all.left(all.size() / 2 + 100) : all);
    } else if (content != "<missing>") {
        write(file, content);
    }
    // A pipe is never opened here either: reading it would wait for a writer.
    const bool pipe = content == "<fifo>";
    // No digest is taken for a missing file or a pipe; every other file must come out of the
    // failed open byte for byte as it went in.
    const QByteArray before = QFile::exists(file) && !pipe ? digest(file) : QByteArray();
    // The read fault is armed just around the open and disarmed right after it, so the digest
    // check below reads the file for real.
    if (content == "<unreadable>") // as a folder without read permission would be
        platform::FileFaults::arm(1, platform::FileFaults::Effect::Fail, platform::FileOp::Read,
                                  EACCES);
    store::Connection c;
    QVERIFY(!c.open(file));
    platform::FileFaults::disarm();
    QVERIFY(!c.is_open());
    QCOMPARE(int(c.last_check().problem), problem);
    if (content == "<unreadable>")
        QVERIFY(c.last_check().detail.contains("Permission denied"));
    if (content == "<fifo>")
        QVERIFY(c.last_check().detail.endsWith("not a regular file"));
    if (content == "<foreign>")
        QVERIFY2(c.last_check().detail.endsWith("not a Brevik test group (it has no table "
                                                "tblScenarios)"),
                 qPrintable(c.last_check().detail));
    if (content == "<missing>")
        QVERIFY(!QFile::exists(file));
    else if (pipe)
        QVERIFY(QFileInfo::exists(file) && !QFileInfo(file).isFile()); // left as it was
    else
        QCOMPARE(digest(file), before);
}

// The file gets padding so the child's changes overflow its cache into the file. The digest taken
// first is what recovery must restore.
void TestStore::change_cut_short_by_a_crash_is_rolled_back() {
    QTemporaryDir dir;
    const QString file = make_fixture(dir);
    add_padding(file);
    const QByteArray before = digest(file);
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {"--hold-transaction", file});
    // The wait ends on "ready", so the kill lands only after the changes are in the file.
    QVERIFY(writer.waitForReadyRead(10000));
    QCOMPARE(writer.readAllStandardOutput().trimmed(), QByteArray("ready"));
    writer.kill();
    QVERIFY(writer.waitForFinished(10000));
    // The crash left the file half changed, with the journal that can undo it.
    QVERIFY(digest(file) != before);
    QVERIFY(QFile::exists(file + "-journal"));

    // Opening rolls the journal back: the file matches its old digest, all 3 tests are back, and
    // the 300 padding rows are lower case again.
    store::Connection c;
    QVERIFY2(c.open(file), qPrintable(c.last_check().detail));
    QCOMPARE(digest(file), before);
    store::Query q(c);
    QVERIFY(q.open("SELECT count(key) as totcnt FROM tblTests"));
    QCOMPARE(q.integer("totcnt"), 3);
    QVERIFY(q.open("SELECT count(*) AS n FROM padding WHERE t = lower(t)"));
    QCOMPARE(q.integer("n"), 300);
}

// leave_change_cut_short leaves the file part-changed, with its journal. Rolling back needs writes
// in that folder, so while it is read-only the connection must refuse and touch neither file.
void TestStore::change_cut_short_in_a_read_only_folder_is_left_alone() {
    QTemporaryDir dir;
    const QString file = make_fixture(dir);
    test_support::leave_change_cut_short(file);
    const QByteArray before = digest(file);
    const QByteArray journal_before = digest(file + "-journal");
    {
        test_support::ReadOnlyFolder read_only(dir.path());
        // If why_not is non-empty, the folder could not be made read-only, and the test is
        // skipped.
        if (!read_only.why_not().isEmpty())
            QSKIP(qPrintable("no read-only folder to be had: " + read_only.why_not()));
        store::Connection c;
        QVERIFY(!c.open(file));
        QVERIFY(!c.is_open());
        QCOMPARE(int(c.last_check().problem), int(store::DatabaseProblem::ReadOnly));
        // The detail begins with the folder's path and ": ", which names where writing is refused.
        QVERIFY2(c.last_check().detail.startsWith(dir.path() + ": "),
                 qPrintable(c.last_check().detail));
        // Nothing was opened: the half change and its journal are as the crash left them.
        QCOMPARE(digest(file), before);
        QCOMPARE(digest(file + "-journal"), journal_before);
    }
    // Writable again, the group opens whole.
    store::Connection c;
    QVERIFY2(c.open(file), qPrintable(c.last_check().detail));
    QVERIFY(!QFile::exists(file + "-journal"));
    store::Query q(c);
    QVERIFY(q.open("SELECT count(key) as totcnt FROM tblTests"));
    QCOMPARE(q.integer("totcnt"), 3);
    QVERIFY(q.open("SELECT count(*) AS n FROM padding WHERE t = lower(t)"));
    QCOMPARE(q.integer("n"), 300);
}

namespace {
// The name and category are pasted in as they are, so callers double any apostrophes themselves,
// as in "Bob''s".
QString key_row(const QString& name, const QString& category) {
    return "INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('" + name +
           "','Ctrl+Q','" + category + "','Any')";
}
} // namespace

// Added rows take keys from 5 on. "Straße" matches 'STRASSE' because ß folds to two letters. Both
// spellings of the Cyrillic category count as one DISTINCT value. The lower-case filter matches
// keys 5 and 6. Ordering compares folded code points, so "zeta" (z, U+007A) comes before "éa" and
// "ÉB" (é, U+00E9), and "éa" comes before "ÉB" because a comes before b.
void TestStore::names_compare_by_full_case_folding_data() {
    QTest::addColumn<QStringList>("rows_added");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("rows");
    QTest::newRow("Cyrillic and punctuation")
        << QStringList{key_row("Bob''s =buy Купить", "Orders")}
        << "SELECT count(key) as totcnt FROM tblKeys WHERE displayname='BOB''S =BUY КУПИТЬ'"
        << "totcnt"
        << "1";
    QTest::newRow("one letter folds to two")
        << QStringList{key_row("Straße", "Orders")}
        << "SELECT key FROM tblKeys WHERE displayname='STRASSE'"
        << "key"
        << "5";
    QTest::newRow("Greek with accents and final sigma")
        << QStringList{key_row("Κόσμος", "Orders")}
        << "SELECT count(key) as totcnt FROM tblKeys WHERE displayname='ΚΌΣΜΟΣ'"
        << "totcnt"
        << "1";
    QTest::newRow("one category of each spelling")
        << QStringList{key_row("Up", "Купить"), key_row("Down", "КУПИТЬ")}
        << "SELECT DISTINCT(category) FROM tblKeys ORDER BY category;"
        << "category"
        << "Cancels;Orders;Quotes;Купить";
    QTest::newRow("filter clause")
        << QStringList{key_row("Up", "Купить"), key_row("Down", "КУПИТЬ")}
        << "SELECT key FROM tblKeys WHERE ((category IN ('купить')) ) AND keys <> 'None'"
        << "key"
        << "5;6";
    QTest::newRow("order by folded letters")
        << QStringList{key_row("ÉB", "Orders"), key_row("éa", "Orders"), key_row("zeta", "Orders")}
        << "SELECT displayname FROM tblKeys WHERE key > 4 ORDER BY displayname"
        << "displayname"
        << "zeta;éa;ÉB";
    QTest::newRow("test name lookup")
        << QStringList{} << "SELECT key FROM tblTests WHERE testname='BASIC KEYS';"
        << "key"
        << "1";
}

// The database's NOCASE, the collation of every text column, folds all of Unicode; the
// rows stay as stored.
void TestStore::names_compare_by_full_case_folding() {
    // Rows are added through Command so the collation is tested on the same path the program uses
    // for changes.
    QFETCH(QStringList, rows_added);
    QFETCH(QString, statement);
    QFETCH(QString, column);
    QFETCH(QString, rows);
    store::Command c(*m_db);
    for (const QString& row : rows_added)
        QVERIFY(c.execute(row));
    store::Query q(*m_db);
    QVERIFY(q.open(statement));
    QCOMPARE(rows_of(q, {column}), rows);
}

// The expected order is only a sign. The ligature "ﬁ" folds to "fi", so "ﬁll" and "FILL" are the
// same name. A name that is a prefix of another sorts first.
void TestStore::same_name_in_the_program_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1, 0, 1
    QTest::newRow("ASCII case") << "Buy"
                                << "bUY" << 0;
    QTest::newRow("Cyrillic case") << "Купить"
                                   << "КУПИТЬ" << 0;
    QTest::newRow("sharp s") << "Straße"
                             << "STRASSE" << 0;
    QTest::newRow("ligature") << "ﬁll"
                              << "FILL" << 0;
    QTest::newRow("different letters") << "Buy"
                                       << "Bux" << 1;
    QTest::newRow("code point order after folding") << "éa"
                                                    << "ÉB" << -1;
    QTest::newRow("shorter first") << "Buy"
                                   << "BUYS" << -1;
}

// The program's own comparison is the database's.
void TestStore::same_name_in_the_program() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    // Only the sign of compare_names is checked, normalised to -1, 0 or 1.
    const int compared = store::compare_names(a, b);
    QCOMPARE((compared > 0) - (compared < 0), order);
    QCOMPARE(store::same_name(a, b), order == 0);
    store::Query q(*m_db);
    // The same pair goes through SQL with COLLATE NOCASE and must give the same order, so the
    // program and the database agree. The names are pasted in unquoted and contain no apostrophes.
    QVERIFY(q.open("SELECT CASE WHEN '" + a + "' = '" + b + "' COLLATE NOCASE THEN 0 WHEN '" + a +
                   "' < '" + b + "' COLLATE NOCASE THEN -1 ELSE 1 END AS o"));
    QCOMPARE(int(q.integer("o")), order);
}

// Exactly three arguments starting with --hold-transaction make this run the writer child of the
// crash test instead of the tests.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() == 3 && app.arguments()[1] == "--hold-transaction")
        return hold_transaction(app.arguments()[2]);
    TestStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_store.moc"
