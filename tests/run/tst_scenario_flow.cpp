/*
 * Runs one scenario test end to end through the real windows built by ShellFixture, from the main
 * window's list through the options window and the run to the results window and its report. A
 * scenario and a one-question test that asks it are written straight into the database, with
 * choice and description texts that look like HTML. The clock is replaced by a lambda that reads a
 * local counter, so an answer's time is whatever the test adds before pressing its key, and the
 * random source is seeded. The screen must show the texts literally and the HTML report must carry
 * them escaped.
 */
#include "support/Controls.h"
#include "support/KeySender.h"
#include "support/ShellFixture.h"
#include "support/TestList.h"

#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "results/ResultsWindow.h"
#include "run/ScenarioTestWindow.h"
#include "store/GroupSession.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace test_support;
using platform::Dialogs;

// A scenario test from the main window's list through the options window and the run to
// the results window and its printed report.
class TestScenarioFlow : public QObject {
    Q_OBJECT
private slots:
    void run_ends_in_the_results_and_report();
};

void TestScenarioFlow::run_ends_in_the_results_and_report() {
    ShellFixture f;
    QVERIFY(f.build());
    // Turned off before the windows are shown, so the fixture's first_activation handling does not
    // come into play in this run.
    f.values().first_activation = false;
    platform::RandomSource::seed(7);
    qint64 now = 5'000'000;
    // The lambda captures now by reference, so each later change to now is what the program reads
    // as the current time.
    platform::Clock::set_source([&now] { return now; });
    store::Command& command = f.session().ADOCommand1;
    // Typed texts that look like markup stay text, on the screen and in the report.
    QVERIFY(command.execute(
        "INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,"
        "choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES ('Tags <i>','C','T','M',"
        "'ROOT\\charts\\','trend.jpg','Buy <b>now</b> & hold','Sell','Wait','','','<u>Trend</u> "
        "day','Because & so')"));
    // Reads back the highest scenario key, which is the row just inserted, so the test row below
    // lists exactly that one scenario.
    QVERIFY(f.session().ADOQuery1.open("SELECT max(key) AS k FROM tblScenarios"));
    const QString key = f.session().ADOQuery1.text("k");
    QVERIFY(command.execute("INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) "
                            "VALUES ('Markup drill','Scenario',1,'" +
                            key + "','')"));
    f.main().show();
    // Switches the main list to scenario tests so the new test can be found by name.
    f.main().findChild<QRadioButton*>("chkScenario")->click();
    select_test_named(f.main(), "Markup drill");
    f.control<QPushButton>("Form1", "btnRun")->click();
    pick(f.control<QComboBox>("frmTestoptions", "cmbType"), 1); // run the test once
    f.control<QPushButton>("frmTestoptions", "btnRun")->click();
    auto* runner = f.window<ScenarioTestWindow>("frmTestscen");
    // Starting the run is not immediate, so the check is retried until the scenario run reports it
    // is running.
    QTRY_VERIFY(runner->scenario_run().running());
    QVERIFY(!f.main().isVisible());
    QCOMPARE(runner->windowTitle(), QString("Markup drill Test - Question 1 of 1"));
    QCOMPARE(runner->findChild<QLabel*>("lblScenario")->text(), QString("<u>Trend</u> day"));
    // Choices are shuffled onto the labels lblChoice1text, lblChoice2text and so on, so the slot
    // holding the best choice is found by its text.
    int best = 1;
    while (runner->findChild<QLabel*>("lblChoice" + QString::number(best) + "text")->text() !=
           "Buy <b>now</b> & hold")
        ++best;
    // Exactly 1234 ms pass on the fake clock between showing the question and the answer, which
    // the results show as 1.234.
    now += 1234;
    // Pressing the digit of the best choice's slot answers the only question, which ends the run.
    const Key digit{Qt::Key_0 + best, 0, QString::number(best)};
    press(runner, digit);
    release(runner, digit);

    auto* results = f.window<ResultsWindow>("frmReport");
    QTRY_VERIFY(results->isVisible());
    QVERIFY(!runner->isVisible());
    QVERIFY(!f.main().isVisible());
    // The results window replaces the run window while the main window stays hidden, and the
    // markup-like texts appear unchanged in the table cells.
    QCOMPARE(results->windowTitle(), QString("Scenario test \"Markup drill\" Results"));
    QCOMPARE(f.control<QLabel>("frmReport", "lblRun")->text(),
             QString("Practice run in \"Random\" order"));
    auto* rows = f.control<QTableWidget>("frmReport", "lstReport");
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->item(0, 0)->text(), QString("Tags <i>"));
    QCOMPARE(rows->item(0, 1)->text(), QString("1.234"));
    QCOMPARE(rows->item(0, 3)->text(), QString("Buy <b>now</b> & hold"));

    QTemporaryDir out;
    // The scripted dialogs are reset, every message is answered No, and the file dialog returns a
    // PDF path inside the temporary directory.
    Dialogs::clear();
    Dialogs::answer_message(platform::No); // every question
    Dialogs::answer_file(out.filePath("report.pdf"));
    f.control<QPushButton>("frmReport", "btnReport")->click();
    // The HTML report page is read back to check that the angle brackets and ampersands were
    // escaped as entities.
    QFile page(ResultsWindow::report_file());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.contains("<td>Tags &lt;i&gt;</td>"));
    QVERIFY(html.contains("<td>Buy &lt;b&gt;now&lt;/b&gt; &amp; hold</td>"));
    // Closing the results window brings the main window back.
    results->close();
    QVERIFY(f.main().isVisible());
    platform::Clock::reset_source();
}

QTEST_MAIN(TestScenarioFlow)
#include "tst_scenario_flow.moc"
