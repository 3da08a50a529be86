#include "support/Controls.h"
#include "support/KeySender.h"
#include "support/ShellFixture.h"

#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "platform/Shell.h"
#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "store/GroupFolders.h"
#include "store/GroupSession.h"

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
        QVERIFY(session().ADOCommand1.execute(
            "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('" + name +
            "','Keyboard'," + QString::number(numtests) + ",'" + tests + "','')"));
        main().cmbTestChange();
        auto* grid = main().findChild<QTableWidget*>("grdTests");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2)->text() == name)
                grid->selectRow(r);
        if (in_order)
            store::write_run_order(program_folder + "General/category.cfg", main().grid_cell(0),
                                   true);
    }

    // Run Test, the options, Run: until the first question shows.
    void start(const Options& o) {
        click_run();
        pick(option<QComboBox>("cmbTesttype"), o.practice ? 0 : 1);
        if (option<QComboBox>("cmbType")->currentIndex() != (o.runs_mode ? 1 : 0))
            pick(option<QComboBox>("cmbType"), o.runs_mode ? 1 : 0);
        option<QSpinBox>("txtTimes")->setValue(o.times);
        option<QSpinBox>("txtLimit")->setValue(o.limit_seconds);
        option<QPushButton>("btnRun")->click();
        QTRY_VERIFY(test_window()->key_run().running());
    }

    // Run Test in the main window.
    void click_run() { control<QPushButton>("Form1", "btnRun")->click(); }

    template <typename T> T* option(const char* name) { return control<T>("frmTestoptions", name); }
    QWidget* options() { return window("frmTestoptions"); }
    KeyTestWindow* test_window() { return window<KeyTestWindow>("frmTest"); }
    ResultsWindow* results() { return window<ResultsWindow>("frmReport"); }
    const results::ResultSheet& sheet() { return results()->sheet(); }
    QLabel* test_label(const char* name) { return control<QLabel>("frmTest", name); }
    QLabel* result(const char* name) { return control<QLabel>("frmReport", name); }
    QTimer* timer() { return test_window()->findChild<QTimer*>("Timer1"); }

    void combination(const QList<Key>& keys, qint64 step = 100) {
        Qt::KeyboardModifiers mods;
        for (const Key& k : keys) {
            now += step;
            mods |= modifier_of(k);
            press(test_window(), k, mods);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            now += step;
            release(test_window(), *it, mods);
            mods &= ~modifier_of(*it);
        }
    }

    qint64 now = 5'000'000;
};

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
    QCOMPARE(f.test_label("lblTest")->text(), QString("Buy at market"));
    QCOMPARE(f.test_window()->windowTitle(), QString("Question 1 of 1"));
    // Laid out by the screen: full width, taller and larger type above 640 pixels.
    QCOMPARE(f.test_window()->width(), f.test_window()->screen()->geometry().width());
    QCOMPARE(f.test_window()->height(),
             f.test_window()->screen()->geometry().width() > 640 ? 350 : 220);
    const int beeps = platform::beeps_sounded();
    const QStringList helps{"Oops, you pressed Ctrl+N. Try again",
                            "You pressed Ctrl+M. Think first!", "Try Ctrl+B", "Press Ctrl+B",
                            "Hello?...Press Ctrl+B"};
    const char wrong[] = {'N', 'M', 'X', 'Z', 'Q'};
    for (int i = 0; i < 5; ++i) {
        f.combination({ctrl, letter(wrong[i])});
        QCOMPARE(f.test_label("lblError")->text(), helps[i]);
    }
    QCOMPARE(platform::beeps_sounded() - beeps, 5);
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(f.results()->isVisible());
    QVERIFY(!f.test_window()->isVisible());
    QCOMPARE(f.sheet().rows().size(), 1);
    QCOMPARE(f.sheet().rows()[0].errors, QString("5"));
    QCOMPARE(f.sheet().rows()[0].error_details, QString("Ctrl+N, Ctrl+M, Ctrl+X, Ctrl+Z, Ctrl+Q"));
    QCOMPARE(f.sheet().rows()[0].best_choice, QString("Ctrl+B"));
    QCOMPARE(f.results()->windowTitle(), QString("Key test \"Buy drill\" Results"));
    QCOMPARE(f.result("lblRun")->text(), QString("Practice run in \"Random\" order"));
    QCOMPARE(f.result("lblRating")->text(), QString("Failed"));
    f.results()->close();
    QVERIFY(f.main().isVisible());
}

void TestKeyTest::test_mode_takes_one_chance_and_beeps() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    f.start({false, true, 1});
    QCOMPARE(f.test_label("lblTest")->text(), QString("Cancel all orders"));
    const int beeps = platform::beeps_sounded();
    f.combination({ctrl, letter('Q')});
    QCOMPARE(platform::beeps_sounded() - beeps, 1);
    QCOMPARE(f.test_label("lblTest")->text(), QString("Cancel last order"));
    QCOMPARE(f.test_window()->windowTitle(), QString("Question 2 of 3"));
    QCOMPARE(f.test_label("lblError")->text(), QString());
    // The run's own sheet, before it goes to the results window.
    const results::ResultSheet& running = f.test_window()->sheet();
    QCOMPARE(running.rows().size(), 1);
    QCOMPARE(running.rows()[0].errors, QString("1"));
    QCOMPARE(running.rows()[0].error_details, QString("Ctrl+Q"));
    f.test_window()->close();
}

void TestKeyTest::answer_time_runs_to_the_key_down() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    f.now += 700;
    press(f.test_window(), ctrl, Qt::ControlModifier);
    f.now += 800;
    press(f.test_window(), letter('B'), Qt::ControlModifier);
    f.now += 3000;
    release(f.test_window(), letter('B'), Qt::ControlModifier);
    release(f.test_window(), ctrl);
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.sheet().rows()[0].time, QString("1.5"));
    QCOMPARE(f.sheet().rows()[0].errors, QString("0"));
    QCOMPARE(f.sheet().elapsed(), QString("1.50"));
    QCOMPARE(f.result("lblAnswer")->text(), QString("1"));
    QCOMPARE(f.result("lblRating")->text(), QString("1.35"));
    f.results()->close();
}

void TestKeyTest::answer_instant_is_the_events_own_stamp() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    const qint64 shown = f.now;
    f.now += 500;
    send_key(f.test_window(), ctrl, true, Qt::ControlModifier, false, ulong(shown + 400));
    // The press of B happened at +900 by its stamp, though it is handled at +2500.
    f.now += 2000;
    send_key(f.test_window(), letter('B'), true, Qt::ControlModifier, false, ulong(shown + 900));
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.sheet().rows()[0].time, QString("0.9"));
    f.results()->close();
}

void TestKeyTest::time_limit_ends_the_run() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    const qint64 start = f.now;
    f.start({false, false, 10, 10});
    QVERIFY(f.timer()->isActive());
    QCOMPARE(f.timer()->interval(), 10000);
    f.combination({ctrl, alt, letter('X')});
    f.combination({ctrl, letter('Z')});
    f.combination({ctrl, alt, letter('B')});
    QCOMPARE(f.test_label("lblTest")->text(),
             QString("Cancel all orders")); // the fourth question, unrecorded
    f.now = start + 10000;
    f.test_window()->Timer1Timer(); // the limit strikes during the fourth question
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.sheet().rows().size(), 3);
    QCOMPARE(f.sheet().elapsed(), QString("10.00"));
    QCOMPARE(f.result("lblTests")->text(), QString("10"));
    QCOMPARE(f.result("lblCorrect")->text(), QString("3/10 30%"));
    QVERIFY(!f.timer()->isActive());
    f.results()->close();
}

void TestKeyTest::time_limit_before_first_answer_leaves_no_row() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(f.results()->isVisible());
    f.results()->close();
    QCOMPARE(f.sheet().rows().size(), 1);
    // The next run times out before any answer: nothing of the run before may show.
    f.start({false, true, 1, 10});
    f.now += 10000;
    f.test_window()->Timer1Timer();
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.sheet().rows().size(), 0);
    QCOMPARE(f.control<QTableWidget>("frmReport", "lstReport")->rowCount(), 0);
    QCOMPARE(f.result("lblAnswer")->text(), QString("0"));
    QCOMPARE(f.result("lblRating")->text(), QString("Failed"));
    QCOMPARE(f.result("lblAverage")->text(), QString("0.00"));
    f.results()->close();
}

void TestKeyTest::closing_early_stops_the_time_limit() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({false, true, 1, 10});
    QVERIFY(f.timer()->isActive());
    f.test_window()->close();
    QVERIFY(!f.timer()->isActive());
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.results()->isVisible());
    QVERIFY(!app::keyboard_captured);
}

void TestKeyTest::in_order_test_cycles_through_the_window() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    f.start({true, false, 7});
    QCOMPARE(f.option<QLabel>("lblRunas")->text(),
             QString("This test asks questions in the order they were defined. We recommend you "
                     "run this test a "
                     "specific number of times."));
    const QMap<QString, QList<Key>> answers{{"Cancel all orders", {ctrl, alt, letter('X')}},
                                            {"Cancel last order", {ctrl, letter('Z')}},
                                            {"Cancel all buys", {ctrl, alt, letter('B')}}};
    QStringList asked;
    for (int i = 0; i < 7; ++i) {
        asked << f.test_label("lblTest")->text();
        f.combination(answers.value(asked.last()));
    }
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(asked, (QStringList{"Cancel all orders", "Cancel last order", "Cancel all buys",
                                 "Cancel all orders", "Cancel last order", "Cancel all buys",
                                 "Cancel all orders"}));
    QCOMPARE(f.result("lblRun")->text(), QString("Practice run in \"As Defined\" order"));
    f.results()->close();
}

void TestKeyTest::filter_test_with_too_few_questions_is_refused() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Windows", "WHERE (category IN (''Windows'')) AND (type IN (''Tape'',''Chart'')) ",
               3);
    Dialogs::clear();
    f.click_run();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith(
        "Sorry,\n\nTest needs at least 3 different active questions to test\n\n"));
    QTRY_VERIFY(!f.options()->isVisible());
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.test_window()->isVisible());
}

void TestKeyTest::filter_test_count_is_refreshed() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Orders", "WHERE (category IN (''Orders'')) OR (type IN (''Join'')) ", 3);
    f.click_run();
    QCOMPARE(f.main().grid_cell(1), QString("10"));
    QVERIFY(f.session().ADOQuery1.open("SELECT numtests FROM tblTests WHERE testname='Orders'"));
    QCOMPARE(f.session().ADOQuery1.integer("numtests"), qint64(10));
    QCOMPARE(f.options()->windowTitle(), QString("Orders Test Options"));
    f.options()->close();
    QVERIFY(f.main().isVisible());
}

void TestKeyTest::short_time_limit_is_refused() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.click_run();
    pick(f.option<QComboBox>("cmbTesttype"), 1);
    f.option<QSpinBox>("txtLimit")->setValue(9);
    Dialogs::clear();
    f.option<QPushButton>("btnRun")->click();
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("More time"));
    QVERIFY(f.options()->isVisible());
    QVERIFY(!f.test_window()->isVisible());
    f.options()->close();
}

void TestKeyTest::limit_controls_follow_mode_and_unit() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.click_run();
    auto* limit = f.option<QSpinBox>("txtLimit");
    QVERIFY(!f.option<QGroupBox>("grpLimit")->isVisibleTo(f.options())); // practice: no limit
    pick(f.option<QComboBox>("cmbTesttype"), 1);
    QVERIFY(f.option<QGroupBox>("grpLimit")->isVisibleTo(f.options()));
    limit->setValue(300);
    pick(f.option<QComboBox>("cmbLimit"), 1);
    QCOMPARE(limit->value(), 120);
    QCOMPARE(limit->maximum(), 180);
    pick(f.option<QComboBox>("cmbLimit"), 0);
    QCOMPARE(limit->value(), 120);
    limit->setValue(0);
    pick(f.option<QComboBox>("cmbLimit"), 0); // the same unit again
    QCOMPARE(limit->value(), 30);
    pick(f.option<QComboBox>("cmbTesttype"), 0);
    QCOMPARE(limit->value(), 0); // a practice never has a time limit
    // A test without a run-order entry asks at random and opens in questions mode.
    QCOMPARE(f.option<QComboBox>("cmbType")->currentIndex(), 0);
    QVERIFY(!f.option<QLabel>("lblTests")->isVisibleTo(f.options()));
    f.options()->close();
}

void TestKeyTest::report_prints_to_pdf_and_goes_with_the_window() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Price < 10 & rising", "1", 1);
    f.start({});
    f.combination({ctrl, letter('N')});
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(f.results()->isVisible());
    QTemporaryDir out;
    const QString pdf = out.filePath("report.pdf");
    Dialogs::clear();
    Dialogs::answer_message(platform::No); // every question
    Dialogs::answer_file(pdf);             // no printer here: saved as PDF
    f.control<QPushButton>("frmReport", "btnReport")->click();
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("Print Errors Only?"));
    QFile page(ResultsWindow::report_file());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    page.close();
    QVERIFY(html.contains("\nPrice &lt; 10 &amp; rising\n"));
    QVERIFY(html.contains("<td>Ctrl+N</td></tr>"));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    f.results()->close();
    QVERIFY(!QFile::exists(ResultsWindow::report_file()));

    // Without the template nothing is written.
    QFile::remove(f.program_folder + "Reports/testrpt.htm");
    f.results()->show();
    Dialogs::clear();
    f.control<QPushButton>("frmReport", "btnReport")->click();
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("Unable to print report!"));
    QVERIFY(!QFile::exists(ResultsWindow::report_file()));
    f.results()->close();
}

QTEST_MAIN(TestKeyTest)
#include "tst_key_test.moc"
