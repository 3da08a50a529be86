#include "support/KeySender.h"
#include "support/ShellFixture.h"

#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "platform/Shell.h"
#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "run/TestOptionsDialog.h"
#include "store/GroupFolders.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace test_support;
using platform::Dialogs;

namespace {

struct Options {
    bool practice = true;
    bool runs_mode = true;
    int times = 1;
    int limit_seconds = 0;
};

// General with a few tests of its own, a manual clock and a fixed seed.
class KeyTestFixture : public ShellFixture {
public:
    KeyTestFixture() {
        platform::RandomSource::seed(7);
        platform::Clock::set_source([this] { return now; });
    }
    ~KeyTestFixture() { platform::Clock::reset_source(); }

    // Adds a key test and selects it in the main list.
    void add_test(const QString& name, const QString& tests, int numtests, bool in_order = false) {
        QVERIFY(Form1->ADOCommand1.execute(
            "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('" + name +
            "','Keyboard'," + QString::number(numtests) + ",'" + tests + "','')"));
        Form1->cmbTestChange();
        auto* grid = Form1->findChild<QTableWidget*>("grdTests");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2)->text() == name)
                grid->selectRow(r);
        if (in_order)
            store::write_run_order(program_folder + "General/category.cfg", Form1->grid_cell(0),
                                   true);
    }

    // Run Test, the options, Run: until the first question shows.
    void start(const Options& o) {
        Form1->btnRunClick();
        frmTestoptions->cmbTesttype->setCurrentIndex(o.practice ? 0 : 1);
        frmTestoptions->cmbTesttypeChange();
        if (frmTestoptions->cmbType->currentIndex() != (o.runs_mode ? 1 : 0)) {
            frmTestoptions->cmbType->setCurrentIndex(o.runs_mode ? 1 : 0);
            frmTestoptions->cmbTypeChange();
        }
        frmTestoptions->txtTimes->setValue(o.times);
        frmTestoptions->txtLimit->setValue(o.limit_seconds);
        frmTestoptions->btnRun->click();
        QTRY_VERIFY(frmTest->key_run().running());
    }

    void combination(const QList<Key>& keys, qint64 step = 100) {
        Qt::KeyboardModifiers mods;
        for (const Key& k : keys) {
            now += step;
            mods |= modifier_of(k);
            press(frmTest, k, mods);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            now += step;
            release(frmTest, *it, mods);
            mods &= ~modifier_of(*it);
        }
    }

    qint64 now = 5'000'000;
};

const results::ResultSheet& sheet() {
    return frmReport->result_sheet;
}
QLabel* error_label() {
    return frmTest->lblError;
}

} // namespace

class TestKeyTest : public QObject {
    Q_OBJECT
private slots:
    void practice_help_grows_until_the_right_answer();
    void test_mode_takes_one_chance_and_beeps();
    void answer_time_runs_to_the_key_down();
    void answer_instant_is_the_events_own_stamp();
    void time_limit_ends_the_run();
    void time_limit_before_first_answer_leaves_no_row();
    void closing_early_stops_the_time_limit();
    void in_order_test_cycles_through_the_window();
    void filter_test_with_too_few_questions_is_refused();
    void filter_test_count_is_refreshed();
    void short_time_limit_is_refused();
    void limit_controls_follow_mode_and_unit();
    void report_prints_to_pdf_and_goes_with_the_window();
};

void TestKeyTest::practice_help_grows_until_the_right_answer() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    Dialogs::clear();
    f.start({});
    QCOMPARE(captions_of("modal"), QStringList{"Key Test Instructions"});
    QCOMPARE(frmTest->lblTest->text(), QString("Buy at market"));
    QCOMPARE(frmTest->windowTitle(), QString("Question 1 of 1"));
    // Laid out by the screen: full width, taller and larger type above 640 pixels.
    QCOMPARE(frmTest->width(), frmTest->screen()->geometry().width());
    QCOMPARE(frmTest->height(), frmTest->screen()->geometry().width() > 640 ? 350 : 220);
    const int beeps = platform::beeps_sounded();
    const QStringList helps{"Oops, you pressed Ctrl+N. Try again",
                            "You pressed Ctrl+M. Think first!", "Try Ctrl+B", "Press Ctrl+B",
                            "Hello?...Press Ctrl+B"};
    const char wrong[] = {'N', 'M', 'X', 'Z', 'Q'};
    for (int i = 0; i < 5; ++i) {
        f.combination({ctrl, letter(wrong[i])});
        QCOMPARE(error_label()->text(), helps[i]);
    }
    QCOMPARE(platform::beeps_sounded() - beeps, 5);
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(frmReport->isVisible());
    QVERIFY(!frmTest->isVisible());
    QCOMPARE(sheet().rows().size(), 1);
    QCOMPARE(sheet().rows()[0].errors, QString("5"));
    QCOMPARE(sheet().rows()[0].error_details, QString("Ctrl+N, Ctrl+M, Ctrl+X, Ctrl+Z, Ctrl+Q"));
    QCOMPARE(sheet().rows()[0].best_choice, QString("Ctrl+B"));
    QCOMPARE(frmReport->windowTitle(), QString("Key test \"Buy drill\" Results"));
    QCOMPARE(frmReport->lblRun->text(), QString("Practice run in \"Random\" order"));
    QCOMPARE(frmReport->lblRating->text(), QString("Failed"));
    frmReport->close();
    QVERIFY(Form1->isVisible());
}

void TestKeyTest::test_mode_takes_one_chance_and_beeps() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    f.start({false, true, 1});
    QCOMPARE(frmTest->lblTest->text(), QString("Cancel all orders"));
    const int beeps = platform::beeps_sounded();
    f.combination({ctrl, letter('Q')});
    QCOMPARE(platform::beeps_sounded() - beeps, 1);
    QCOMPARE(frmTest->lblTest->text(), QString("Cancel last order"));
    QCOMPARE(frmTest->windowTitle(), QString("Question 2 of 3"));
    QCOMPARE(error_label()->text(), QString());
    QCOMPARE(sheet().rows().size(), 1);
    QCOMPARE(sheet().rows()[0].errors, QString("1"));
    QCOMPARE(sheet().rows()[0].error_details, QString("Ctrl+Q"));
    frmTest->close();
}

void TestKeyTest::answer_time_runs_to_the_key_down() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    f.now += 700;
    press(frmTest, ctrl, Qt::ControlModifier);
    f.now += 800;
    press(frmTest, letter('B'), Qt::ControlModifier);
    f.now += 3000;
    release(frmTest, letter('B'), Qt::ControlModifier);
    release(frmTest, ctrl);
    QTRY_VERIFY(frmReport->isVisible());
    QCOMPARE(sheet().rows()[0].time, QString("1.5"));
    QCOMPARE(sheet().rows()[0].errors, QString("0"));
    QCOMPARE(sheet().elapsed(), QString("1.50"));
    QCOMPARE(frmReport->lblAnswer->text(), QString("1"));
    QCOMPARE(frmReport->lblRating->text(), QString("1.35"));
    frmReport->close();
}

void TestKeyTest::answer_instant_is_the_events_own_stamp() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    const qint64 shown = f.now;
    f.now += 500;
    send_key(frmTest, ctrl, true, Qt::ControlModifier, false, ulong(shown + 400));
    // The press of B happened at +900 by its stamp, though it is handled at +2500.
    f.now += 2000;
    send_key(frmTest, letter('B'), true, Qt::ControlModifier, false, ulong(shown + 900));
    QTRY_VERIFY(frmReport->isVisible());
    QCOMPARE(sheet().rows()[0].time, QString("0.9"));
    frmReport->close();
}

void TestKeyTest::time_limit_ends_the_run() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    const qint64 start = f.now;
    f.start({false, false, 10, 10});
    QVERIFY(frmTest->Timer1->isActive());
    QCOMPARE(frmTest->Timer1->interval(), 10000);
    f.combination({ctrl, alt, letter('X')});
    f.combination({ctrl, letter('Z')});
    f.combination({ctrl, alt, letter('B')});
    QCOMPARE(frmTest->lblTest->text(),
             QString("Cancel all orders")); // the fourth question, unrecorded
    f.now = start + 10000;
    frmTest->Timer1Timer(); // the limit strikes during the fourth question
    QTRY_VERIFY(frmReport->isVisible());
    QCOMPARE(sheet().rows().size(), 3);
    QCOMPARE(sheet().elapsed(), QString("10.00"));
    QCOMPARE(frmReport->lblTests->text(), QString("10"));
    QCOMPARE(frmReport->lblCorrect->text(), QString("3/10 30%"));
    QVERIFY(!frmTest->Timer1->isActive());
    frmReport->close();
}

void TestKeyTest::time_limit_before_first_answer_leaves_no_row() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(frmReport->isVisible());
    frmReport->close();
    QCOMPARE(sheet().rows().size(), 1);
    // The next run times out before any answer: nothing of the run before may show.
    f.start({false, true, 1, 10});
    f.now += 10000;
    frmTest->Timer1Timer();
    QTRY_VERIFY(frmReport->isVisible());
    QCOMPARE(sheet().rows().size(), 0);
    QCOMPARE(frmReport->lstReport->rowCount(), 0);
    QCOMPARE(frmReport->lblAnswer->text(), QString("0"));
    QCOMPARE(frmReport->lblRating->text(), QString("Failed"));
    QCOMPARE(frmReport->lblAverage->text(), QString("0.00"));
    frmReport->close();
}

void TestKeyTest::closing_early_stops_the_time_limit() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({false, true, 1, 10});
    QVERIFY(frmTest->Timer1->isActive());
    frmTest->close();
    QVERIFY(!frmTest->Timer1->isActive());
    QVERIFY(Form1->isVisible());
    QVERIFY(!frmReport->isVisible());
    QVERIFY(!app::keyboard_captured);
}

void TestKeyTest::in_order_test_cycles_through_the_window() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    f.start({true, false, 7});
    QCOMPARE(frmTestoptions->lblRunas->text(),
             QString("This test asks questions in the order they were defined. We recommend you "
                     "run this test a "
                     "specific number of times."));
    const QMap<QString, QList<Key>> answers{{"Cancel all orders", {ctrl, alt, letter('X')}},
                                            {"Cancel last order", {ctrl, letter('Z')}},
                                            {"Cancel all buys", {ctrl, alt, letter('B')}}};
    QStringList asked;
    for (int i = 0; i < 7; ++i) {
        asked << frmTest->lblTest->text();
        f.combination(answers.value(asked.last()));
    }
    QTRY_VERIFY(frmReport->isVisible());
    QCOMPARE(asked, (QStringList{"Cancel all orders", "Cancel last order", "Cancel all buys",
                                 "Cancel all orders", "Cancel last order", "Cancel all buys",
                                 "Cancel all orders"}));
    QCOMPARE(frmReport->lblRun->text(), QString("Practice run in \"As Defined\" order"));
    frmReport->close();
}

void TestKeyTest::filter_test_with_too_few_questions_is_refused() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Windows", "WHERE (category IN (''Windows'')) AND (type IN (''Tape'',''Chart'')) ",
               3);
    Dialogs::clear();
    Form1->btnRunClick();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith(
        "Sorry,\n\nTest needs at least 3 different active questions to test\n\n"));
    QTRY_VERIFY(!frmTestoptions->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(!frmTest->isVisible());
}

void TestKeyTest::filter_test_count_is_refreshed() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Orders", "WHERE (category IN (''Orders'')) OR (type IN (''Join'')) ", 3);
    Form1->btnRunClick();
    QCOMPARE(Form1->grid_cell(1), QString("10"));
    QVERIFY(Form1->ADOQuery1.open("SELECT numtests FROM tblTests WHERE testname='Orders'"));
    QCOMPARE(Form1->ADOQuery1.integer("numtests"), qint64(10));
    QCOMPARE(frmTestoptions->windowTitle(), QString("Orders Test Options"));
    frmTestoptions->close();
    QVERIFY(Form1->isVisible());
}

void TestKeyTest::short_time_limit_is_refused() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    Form1->btnRunClick();
    frmTestoptions->cmbTesttype->setCurrentIndex(1);
    frmTestoptions->cmbTesttypeChange();
    frmTestoptions->txtLimit->setValue(9);
    Dialogs::clear();
    frmTestoptions->btnRun->click();
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("More time"));
    QVERIFY(frmTestoptions->isVisible());
    QVERIFY(!frmTest->isVisible());
    frmTestoptions->close();
}

void TestKeyTest::limit_controls_follow_mode_and_unit() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    Form1->btnRunClick();
    auto* limit = frmTestoptions->txtLimit;
    QVERIFY(!frmTestoptions->grpLimit->isVisibleTo(frmTestoptions)); // practice: no limit
    frmTestoptions->cmbTesttype->setCurrentIndex(1);
    frmTestoptions->cmbTesttypeChange();
    QVERIFY(frmTestoptions->grpLimit->isVisibleTo(frmTestoptions));
    limit->setValue(300);
    frmTestoptions->cmbLimit->setCurrentIndex(1);
    frmTestoptions->cmbLimitChange();
    QCOMPARE(limit->value(), 120);
    QCOMPARE(limit->maximum(), 180);
    frmTestoptions->cmbLimit->setCurrentIndex(0);
    frmTestoptions->cmbLimitChange();
    QCOMPARE(limit->value(), 120);
    limit->setValue(0);
    frmTestoptions->cmbLimitChange();
    QCOMPARE(limit->value(), 30);
    frmTestoptions->cmbTesttype->setCurrentIndex(0);
    frmTestoptions->cmbTesttypeChange();
    QCOMPARE(limit->value(), 0); // a practice never has a time limit
    // A test without a run-order entry asks at random and opens in questions mode.
    QCOMPARE(frmTestoptions->cmbType->currentIndex(), 0);
    QVERIFY(!frmTestoptions->lblTests->isVisibleTo(frmTestoptions));
    frmTestoptions->close();
}

void TestKeyTest::report_prints_to_pdf_and_goes_with_the_window() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Price < 10 & rising", "1", 1);
    f.start({});
    f.combination({ctrl, letter('N')});
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(frmReport->isVisible());
    QTemporaryDir out;
    const QString pdf = out.filePath("report.pdf");
    Dialogs::clear();
    Dialogs::answer_message(platform::No); // every question
    Dialogs::answer_file(pdf);             // no printer here: saved as PDF
    frmReport->btnReport->click();
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("Print Errors Only?"));
    QFile page(ResultsWindow::report_file());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    page.close();
    QVERIFY(html.contains("\nPrice &lt; 10 &amp; rising\n"));
    QVERIFY(html.contains("<td>Ctrl+N</td></tr>"));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    frmReport->close();
    QVERIFY(!QFile::exists(ResultsWindow::report_file()));

    // Without the template nothing is written.
    QFile::remove(f.program_folder + "Reports/testrpt.htm");
    frmReport->show();
    Dialogs::clear();
    frmReport->btnReport->click();
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("Unable to print report!"));
    QVERIFY(!QFile::exists(ResultsWindow::report_file()));
    frmReport->close();
}

QTEST_MAIN(TestKeyTest)
#include "tst_key_test.moc"
