/*
 * Drives the shell through whole test runs with KeyTestFixture and reads the history database back
 * with plain SQLite queries to check what each run left there. Every non-data slot builds a
 * fixture, adds a test, starts it, answers by sending key combinations, and waits for the results
 * window. rows_of flattens query results into pipe-joined text, and answers_of builds the rows
 * expected from the sheet the results window shows, so the two compare as string lists. The slots
 * cover how a run ends, a failed save being reported on every later run, how the progress window
 * trades visibility with the results and main windows, and a practice run of missed questions.
 */
#include "support/KeyTestFixture.h"

#include "results/HistoryStore.h"
#include "results/Numbers.h"

#include <QFile>

#include <QAction>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace test_support;
using platform::Dialogs;

namespace {

// The path comes from HistoryStore::file_in, so the test reads the file wherever the store puts it
// in the program folder.
QString history_file(const ShellFixture& f) {
    return results::HistoryStore::file_in(f.program_folder);
}

// Runs one statement on the file and returns each result row as its columns joined by '|', with
// NULL spelled out so it differs from an empty text. A failed statement gives a single "<error>"
// row; a file that cannot be opened gives an empty list.
QStringList rows_of(const QString& file, const QString& statement) {
    QStringList rows;
    {
        // With a fixed connection name only one peek can be open at a time; it is removed at the
        // end of each call, so the next call can add it again.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            // A failed exec leaves q inactive, so next() returns false and the list holds just the
            // error marker.
            if (!q.exec(statement))
                rows << "<error>";
            while (q.next()) {
                QStringList fields;
                for (int c = 0; c < q.record().count(); ++c)
                    fields << (q.isNull(c) ? "NULL" : q.value(c).toString());
                rows << fields.join('|');
            }
        }
        db.close();
    }
    // The inner block has already destroyed db here; removing a connection while a handle to it
    // still lives would keep it and warn.
    QSqlDatabase::removeDatabase("peek");
    return rows;
}

// The answer rows the history should hold for the sheet the results window shows.
QStringList answers_of(const results::ResultSheet& sheet, const QList<int>& keys) {
    // Each row is the 1-based position, the key at that position in keys, then name, expected
    // choice, time, errors and error details, in the column order of answer_columns. keys.value(i)
    // gives 0 for a position past the end of keys, so a short list fails the comparison instead of
    // crashing.
    QStringList rows;
    for (int i = 0; i < sheet.rows().size(); ++i) {
        const results::DetailRow& r = sheet.rows()[i];
        rows << QStringList{QString::number(i + 1),
                            QString::number(keys.value(i)),
                            r.question,
                            r.best_choice,
                            QString::number(r.time_ms),
                            QString::number(r.errors),
                            r.error_details}
                    .join('|');
    }
    return rows;
}

// Ordered by id so the rows come back in the order they were stored, which answers_of takes to be
// the sheet's order.
const char* const answer_columns =
    "SELECT number, question_key, question_name, expected, time_ms, errors, error_details "
    "FROM answers ORDER BY id";

} // namespace

class TestRunHistory : public QObject {
    Q_OBJECT
private slots:
    void finished_runs_are_kept_data();
    void finished_runs_are_kept();
    void every_lost_run_is_told_and_the_results_stay();
    void progress_opens_from_the_results_and_the_options_menu();
    void practice_what_i_miss_runs_the_questions_due();
};

// Three ways a run ends: every question answered, cut off by the time limit, or the test window
// closed before any results.
void TestRunHistory::finished_runs_are_kept_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("answered to the end") << "end";
    QTest::newRow("time limit") << "time limit";
    QTest::newRow("closed early") << "closed";
}

void TestRunHistory::finished_runs_are_kept() {
    QFETCH(QString, end);
    KeyTestFixture f;
    QVERIFY(f.build());
    // The key order 10, 11, 12 given here is the order the expected keys below repeat.
    f.add_test("Cancels", "10,11,12", 3, true);
    const int test_key = f.main().selected_test().key;
    // A test of ten questions with a limit, or one pass of the three.
    f.start(end == "end" ? Options{false, true, 1, 0} : Options{false, false, 10, 10});
    f.combination({ctrl, alt, letter('X')});
    f.combination({ctrl, letter('N')}); // wrong: the test takes it and moves on
    // Closing before the results must leave no run: either the history file was never made, or its
    // runs table is empty.
    if (end == "closed") {
        f.test_window()->close();
        QTRY_VERIFY(f.main().isVisible());
        QVERIFY(!QFile::exists(history_file(f)) ||
                rows_of(history_file(f), "SELECT count(*) FROM runs") == QStringList{"0"});
        return;
    }
    f.combination({ctrl, alt, letter('B')});
    if (end == "time limit") {
        f.combination({ctrl, alt, letter('X')});
        // Moving the fixture clock on by the whole limit and firing the timer by hand ends the run
        // without waiting in real time.
        f.now += 10000;
        f.test_window()->Timer1Timer(); // the fifth question is cut off
    }
    QTRY_VERIFY(f.results()->isVisible());
    // A single pass ends after the third answer, giving 10, 11, 12; the limited run cycles through
    // the questions, so four answers give 10, 11, 12, 10 before the fifth is cut off.
    const QList<int> keys = end == "end" ? QList<int>{10, 11, 12} : QList<int>{10, 11, 12, 10};
    // One sheet row per answered question; the cut-off question has none.
    QCOMPARE(f.sheet().rows().size(), keys.size());
    // The answer rows are compared as text, so each stored column must read back exactly as the
    // sheet formats it.
    QCOMPARE(rows_of(history_file(f), answer_columns), answers_of(f.sheet(), keys));
    // The label is parsed with the results number locale and reformatted with two decimals,
    // matching printf('%.2f') in the query below, so locale separators cannot make the texts
    // differ.
    const QString rating =
        QString::number(results::number_locale().toDouble(f.result("lblRating")->text()), 'f', 2);
    const QString elapsed = QString::number(f.sheet().elapsed_ms());
    // question_total is 3 for the single pass and 10 for the limited run, answered equals the
    // sheet rows, and correct is one fewer because one answer was wrong. So the time-limit row
    // expects 4 answered, 3 correct and 1 error.
    const QStringList run{"General",
                          QString::number(test_key),
                          "Cancels",
                          "Keyboard",
                          "Test",
                          "As Defined",
                          end == "end" ? "3" : "10",
                          QString::number(keys.size()),
                          QString::number(keys.size() - 1),
                          "1",
                          elapsed,
                          rating};
    QCOMPARE(rows_of(history_file(f),
                     "SELECT group_name, test_key, test_name, kind, mode, run_order, "
                     "question_total, answered, correct, errors, elapsed_ms, "
                     "printf('%.2f', rating) FROM runs"),
             QStringList{run.join('|')});
    // Seeing the results again keeps nothing twice.
    f.results()->hide();
    f.results()->show();
    // Showing the window again must not write a second runs row, and it shows no status message.
    QCOMPARE(rows_of(history_file(f), "SELECT count(*) FROM runs"), QStringList{"1"});
    QCOMPARE(f.result("lblStatus")->text(), QString());
}

// The first run is stored normally, then the answers table is removed behind the shell's back, so
// that every later save fails.
void TestRunHistory::every_lost_run_is_told_and_the_results_stay() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    const auto run_once = [&] {
        f.start({});
        f.combination({ctrl, letter('B')});
        QTRY_VERIFY(f.results()->isVisible());
        QCOMPARE(f.result("lblAnswer")->text(), QString("1"));
    };
    run_once();
    f.results()->close();
    // A DROP returns no rows, so an empty list means the statement ran and produced no "<error>"
    // row.
    QCOMPARE(rows_of(history_file(f), "DROP TABLE answers"), QStringList{});
    run_once();
    // The failed save is reported in the status label while the results still show.
    QVERIFY2(f.result("lblStatus")->text().contains("could not be kept"),
             qPrintable(f.result("lblStatus")->text()));
    // Still only the first run's row, so a failed save must leave no runs row of its own.
    QCOMPARE(rows_of(history_file(f), "SELECT count(*) FROM runs"), QStringList{"1"});
    // The next lost run is told as well.
    f.results()->close();
    run_once();
    // The second failure is reported as well, and the status text starts with the message.
    QVERIFY2(f.result("lblStatus")->text().startsWith("This run could not be kept"),
             qPrintable(f.result("lblStatus")->text()));
    // The results list still shows the run's single answer even though it was not kept.
    QCOMPARE(f.control<QTableWidget>("frmReport", "lstReport")->rowCount(), 1);
}

void TestRunHistory::progress_opens_from_the_results_and_the_options_menu() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(f.results()->isVisible());
    f.control<QPushButton>("frmReport", "btnProgress")->click();
    QWidget* progress = f.window("frmProgress");
    QTRY_VERIFY(progress->isVisible());
    // The results stay on top of every window: they step aside while the progress is open.
    QVERIFY(!f.results()->isVisible());
    QCOMPARE(f.control<QComboBox>("frmProgress", "cmbTest")->currentText(), QString("Buy drill"));
    QCOMPARE(f.control<QTableWidget>("frmProgress", "grdQuestions")->item(0, 0)->text(),
             QString("Buy at market"));
    progress->close();
    // Closing the progress brings back the results, not the main window, and the run is still
    // stored once.
    QTRY_VERIFY(f.results()->isVisible());
    QVERIFY(!f.main().isVisible());
    QCOMPARE(f.control<QTableWidget>("frmReport", "lstReport")->rowCount(), 1);
    QCOMPARE(rows_of(history_file(f), "SELECT count(*) FROM runs"), QStringList{"1"});
    f.results()->close();
    // Only closing the results brings the main window back.
    QTRY_VERIFY(f.main().isVisible());
    // From the main window it takes the main window's place, and gives it back.
    f.main().findChild<QAction*>("optProgress")->trigger();
    QTRY_VERIFY(progress->isVisible());
    QVERIFY(!f.main().isVisible());
    QCOMPARE(f.control<QComboBox>("frmProgress", "cmbTest")->currentText(), QString("Buy drill"));
    f.control<QPushButton>("frmProgress", "btnClose")->click();
    QTRY_VERIFY(f.main().isVisible());
}

// One pass of three questions with two wrong, then the progress window's practice button is
// expected to run just those two.
void TestRunHistory::practice_what_i_miss_runs_the_questions_due() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    const int test_key = f.main().selected_test().key;
    f.start({false, true, 1, 0});
    f.combination({ctrl, letter('N')});      // Cancel all orders: wrong
    f.combination({ctrl, letter('Z')});      // Cancel last order: right
    f.combination({ctrl, alt, letter('S')}); // Cancel all buys: wrong
    QTRY_VERIFY(f.results()->isVisible());
    f.control<QPushButton>("frmReport", "btnProgress")->click();
    QTRY_VERIFY(f.window("frmProgress")->isVisible());
    f.control<QPushButton>("frmProgress", "btnPractice")->click();
    // The normal options window, for a practice of the two missed questions.
    QTRY_VERIFY(f.options()->isVisible());
    QVERIFY(!f.window("frmProgress")->isVisible());
    QVERIFY(!f.results()->isVisible());
    // The options window opens for the same test, with its first test type chosen.
    QCOMPARE(f.option<QComboBox>("cmbTesttype")->currentIndex(), 0);
    QCOMPARE(f.options()->windowTitle(), QString("Cancels Test Options"));
    pick(f.option<QComboBox>("cmbType"), 1);
    f.option<QSpinBox>("txtTimes")->setValue(1);
    answer_notice_ok();
    f.option<QPushButton>("btnRun")->click();
    QTRY_VERIFY(f.test_window()->key_run().running());
    QStringList asked;
    // The practice may ask in any order, so each question is answered from its label: Ctrl+Alt+B
    // for the buys question and Ctrl+Alt+X otherwise. The asked list is sorted before it is
    // compared.
    for (int i = 0; i < 2; ++i) {
        asked << f.test_label("lblTest")->text();
        f.combination({ctrl, alt, letter(asked.last() == "Cancel all buys" ? 'B' : 'X')});
    }
    asked.sort();
    QCOMPARE(asked, (QStringList{"Cancel all buys", "Cancel all orders"}));
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.result("lblCorrect")->text(), QString("2/2 100%"));
    // Kept like any run of the test.
    QCOMPARE(rows_of(history_file(f), "SELECT test_key, mode, answered FROM runs ORDER BY id"),
             (QStringList{QString::number(test_key) + "|Test|3",
                          QString::number(test_key) + "|Practice|2"}));
    // Only the missed keys 10 and 12 are stored for the practice run, which is run id 2 after the
    // test run.
    QCOMPARE(rows_of(history_file(f),
                     "SELECT question_key FROM answers WHERE run_id = 2 ORDER BY question_key"),
             (QStringList{"10", "12"}));
}

QTEST_MAIN(TestRunHistory)
#include "tst_run_history.moc"
