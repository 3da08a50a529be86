/*
 * GUI tests of a whole key test, driven through KeyTestFixture. Each case adds a test to the group
 * database, opens the options, gets past the instructions, answers with synthetic key events, and
 * then reads the run's sheet and the results window. Time is not waited for: advancing f.now moves
 * the clock answers are measured on, and the time-limit slot Timer1Timer is called directly.
 * Dialogs are scripted and recorded, so cases queue answers to messages and file dialogs and then
 * check the captions and texts that were shown. Each case builds its own fixture, so nothing
 * carries over between cases except what a case does inside one fixture.
 */
#include "support/Controls.h"
#include "support/KeySender.h"
#include "support/KeyScript.h"
#include "support/KeyTestFixture.h"
#include "support/ShellFixture.h"

#include "keys/HeldKeyboard.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace test_support;
using platform::Dialogs;

class TestKeyTest : public QObject {
    Q_OBJECT
private slots:
    void practice_help_grows_until_the_right_answer();
    void test_mode_takes_one_chance_and_beeps();
    void answer_time_runs_to_the_key_down();
    void question_shows_on_the_windows_background();
    void answer_instant_is_the_events_own_stamp();
    void time_limit_ends_the_run();
    void time_limit_before_first_answer_leaves_no_row();
    void closing_early_stops_the_time_limit();
    void in_order_test_cycles_through_the_window();
    void questions_go_with_the_options();
    void filter_test_with_too_few_questions_is_refused();
    void filter_test_count_is_refreshed();
    void short_time_limit_is_refused();
    void limit_controls_follow_mode_and_unit();
    void report_prints_to_pdf_and_goes_with_the_window();
    void instructions_start_or_go_back_data();
    void instructions_start_or_go_back();
    void previous_question_is_gone_before_the_instructions();
    void key_after_the_limit_ends_the_run_at_the_limit();
    void options_count_follows_the_test();
    void results_grid_fits_its_texts();
    void held_keys_answer_nothing_on_the_next_question_data();
    void held_keys_answer_nothing_on_the_next_question();
    void ways_out_record_nothing_data();
    void ways_out_record_nothing();
};

void TestKeyTest::practice_help_grows_until_the_right_answer() {
    KeyTestFixture f;
    QVERIFY(f.build());
    // One question, the key with id 1, asked once. Starting with no options gives a practice run
    // in random order, as the results labels confirm.
    f.add_test("Buy drill", "1", 1);
    Dialogs::clear();
    f.start({});
    QCOMPARE(captions_of("modal"), QStringList{"Key Test Instructions"});
    QCOMPARE(f.test_label("lblTest")->text(), QString("Buy at market"));
    QCOMPARE(f.test_window()->windowTitle(), QString("Question 1 of 1"));
    // Laid out by the screen: full width, taller and larger type above 640 pixels.
    QCOMPARE(f.test_window()->width(), f.test_window()->screen()->geometry().width());
    // The height is 350 pixels on screens wider than 640 pixels, else 220.
    QCOMPARE(f.test_window()->height(),
             f.test_window()->screen()->geometry().width() > 640 ? 350 : 220);
    // Only a close box: no minimise or maximise, and a size that cannot change.
    const Qt::WindowFlags flags = f.test_window()->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.test_window()->minimumSize(), f.test_window()->maximumSize());
    const int beeps = platform::beeps_sounded();
    // The help grows with each wrong try: the first two texts name the key that was pressed, the
    // later ones name the right answer.
    const QStringList helps{"Oops, you pressed Ctrl+N. Try again",
                            "You pressed Ctrl+M. Think first!", "Try Ctrl+B", "Press Ctrl+B",
                            "Hello?...Press Ctrl+B"};
    const char wrong[] = {'N', 'M', 'X', 'Z', 'Q'};
    for (int i = 0; i < 5; ++i) {
        f.combination({ctrl, letter(wrong[i])});
        QCOMPARE(f.test_label("lblError")->text(), helps[i]);
    }
    // Every wrong try beeps, five in all.
    QCOMPARE(platform::beeps_sounded() - beeps, 5);
    f.combination({ctrl, letter('B')});
    QTRY_VERIFY(f.results()->isVisible());
    QVERIFY(!f.test_window()->isVisible());
    QCOMPARE(f.sheet().rows().size(), 1);
    // In practice the question stays open until it is answered right, so its single row counts all
    // five wrong tries and lists them in the order they were pressed.
    QCOMPARE(f.sheet().rows()[0].errors, 5);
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
    // In test mode one wrong answer beeps once and moves straight to the next question, with no
    // help text.
    f.combination({ctrl, letter('Q')});
    QCOMPARE(platform::beeps_sounded() - beeps, 1);
    QCOMPARE(f.test_label("lblTest")->text(), QString("Cancel last order"));
    QCOMPARE(f.test_window()->windowTitle(), QString("Question 2 of 3"));
    QCOMPARE(f.test_label("lblError")->text(), QString());
    // The run's own sheet, before it goes to the results window.
    const results::ResultSheet& running = f.test_window()->sheet();
    QCOMPARE(running.rows().size(), 1);
    QCOMPARE(running.rows()[0].errors, 1);
    QCOMPARE(running.rows()[0].error_details, QString("Ctrl+Q"));
    f.test_window()->close();
}

void TestKeyTest::answer_time_runs_to_the_key_down() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    // Ctrl goes down at 700 ms and B at 1500 ms after the question shows. The 3000 ms that pass
    // before the release do not count, so both the row and the elapsed time are 1500.
    f.now += 700;
    press(f.test_window(), ctrl, Qt::ControlModifier);
    f.now += 800;
    press(f.test_window(), letter('B'), Qt::ControlModifier);
    f.now += 3000;
    release(f.test_window(), letter('B'), Qt::ControlModifier);
    release(f.test_window(), ctrl);
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.sheet().rows()[0].time_ms, qint64(1500));
    QCOMPARE(f.sheet().rows()[0].errors, 0);
    QCOMPARE(f.sheet().elapsed_ms(), qint64(1500));
    QCOMPARE(f.result("lblAnswer")->text(), QString("1"));
    // 1.35 is nine tenths of the 1.5 s average, as for error-free sheets in the results tests.
    QCOMPARE(f.result("lblRating")->text(), QString("1.35"));
    f.results()->close();
}

// Each question is drawn once into a picture on the window's own background and copied
// from there: the text is there, centred, and around it nothing differs from the window.
void TestKeyTest::question_shows_on_the_windows_background() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11", 2, true);
    f.start({false, true, 1});
    for (int question = 0; question < 2; ++question) {
        const QImage shot = f.test_window()->grab().toImage();
        const QColor ground = f.test_window()->palette().color(QPalette::Window);
        const QRect r = f.test_label("lblTest")->geometry();
        // One pixel row through the label's centre is scanned; any pixel with grey below 128
        // counts as ink.
        const int y = r.center().y();
        int first_ink = -1, last_ink = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 128) {
                last_ink = x;
                first_ink = first_ink < 0 ? x : first_ink;
            }
        }
        QVERIFY(first_ink > r.left());
        // The margins left of the first ink and right of the last differ by less than 40 pixels,
        // so the text is centred.
        QVERIFY(qAbs((first_ink - r.left()) - (r.right() - last_ink)) < 40);
        // Four points just outside the text must match the window colour exactly: near the label's
        // top corner, 8 pixels beyond each end of the ink, and 2 pixels above the label.
        for (const QPoint& beside : {QPoint(r.left() + 1, r.top() + 1), QPoint(first_ink - 8, y),
                                     QPoint(last_ink + 8, y), QPoint(r.center().x(), r.top() - 2)})
            QCOMPARE(shot.pixelColor(beside), ground);
        // Between the words the picture shows the window's background too.
        int gaps = 0;
        // light counts consecutive pixels with grey above 200. It reaches 12 once per light run,
        // and the pixel 6 back, inside that run, must equal the window colour.
        for (int x = first_ink, light = 0; x <= last_ink; ++x) {
            light = qGray(shot.pixel(x, y)) > 200 ? light + 1 : 0;
            if (light == 12) {
                QCOMPARE(shot.pixelColor(x - 6, y), ground);
                ++gaps;
            }
        }
        // Each three-word question holds two spaces, so at least two gaps must be found.
        QVERIFY(gaps >= 2); // "Cancel all orders", "Cancel last order"
        // Ctrl+Alt+X answers "Cancel all orders" and Ctrl+Z answers "Cancel last order", moving
        // the loop to the next question.
        f.combination(question == 0 ? QList<Key>{ctrl, alt, letter('X')}
                                    : QList<Key>{ctrl, letter('Z')});
        if (question == 0)
            QCOMPARE(f.test_label("lblTest")->text(), QString("Cancel last order"));
    }
    QTRY_VERIFY(f.results()->isVisible());
    f.results()->close();
}

void TestKeyTest::answer_instant_is_the_events_own_stamp() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({});
    const qint64 shown = f.now;
    f.now += 500;
    // The last argument is the event's own timestamp, 400 ms after the question showed.
    send_key(f.test_window(), ctrl, true, Qt::ControlModifier, false, ulong(shown + 400));
    // The press of B happened at +900 by its stamp, though it is handled at +2500.
    f.now += 2000;
    // The clock reads 2500 ms after the showing when this is handled, but the recorded time is the
    // 900 ms taken from the stamp.
    send_key(f.test_window(), letter('B'), true, Qt::ControlModifier, false, ulong(shown + 900));
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.sheet().rows()[0].time_ms, qint64(900));
    f.results()->close();
}

void TestKeyTest::time_limit_ends_the_run() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    const qint64 start = f.now;
    f.start({false, false, 10, 10});
    QVERIFY(f.timer()->isActive());
    // A 10-second limit is armed as a 10000 ms timer.
    QCOMPARE(f.timer()->interval(), 10000);
    f.combination({ctrl, alt, letter('X')});
    f.combination({ctrl, letter('Z')});
    f.combination({ctrl, alt, letter('B')});
    // Three questions answered right bring the cycle back to the first one.
    QCOMPARE(f.test_label("lblTest")->text(),
             QString("Cancel all orders")); // the fourth question, unrecorded
    // The clock is set exactly to the limit and the timer slot is called by hand, in place of
    // waiting ten seconds.
    f.now = start + 10000;
    f.test_window()->Timer1Timer(); // the limit strikes during the fourth question
    QTRY_VERIFY(f.results()->isVisible());
    // The fourth question was never answered and leaves no row; the elapsed time is the limit
    // itself.
    QCOMPARE(f.sheet().rows().size(), 3);
    QCOMPARE(f.sheet().elapsed_ms(), qint64(10000));
    QCOMPARE(f.result("lblTests")->text(), QString("10"));
    // The three correct answers are counted against the 10 questions the run was set to ask.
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
    // The sheet, the grid and the labels all show an empty run, matching the "no answer" row of
    // the statistics tests.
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
    // Closing the window stops the limit timer, returns to the main window without showing
    // results, and releases the held keyboard.
    QVERIFY(!f.timer()->isActive());
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.results()->isVisible());
    QVERIFY(!keys::keyboard_held());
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
    // The loop answers whichever question is showing by looking up its text.
    const QMap<QString, QList<Key>> answers{{"Cancel all orders", {ctrl, alt, letter('X')}},
                                            {"Cancel last order", {ctrl, letter('Z')}},
                                            {"Cancel all buys", {ctrl, alt, letter('B')}}};
    QStringList asked;
    for (int i = 0; i < 7; ++i) {
        asked << f.test_label("lblTest")->text();
        f.combination(answers.value(asked.last()));
    }
    QTRY_VERIFY(f.results()->isVisible());
    // Seven questions drawn in defined order from three wrap around: 1, 2, 3, 1, 2, 3, 1.
    QCOMPARE(asked, (QStringList{"Cancel all orders", "Cancel last order", "Cancel all buys",
                                 "Cancel all orders", "Cancel last order", "Cancel all buys",
                                 "Cancel all orders"}));
    QCOMPARE(f.result("lblRun")->text(), QString("Practice run in \"As Defined\" order"));
    f.results()->close();
}

// The questions are selected when the options open and go to the runner with them: the
// group's shared query running something else meanwhile changes nothing.
void TestKeyTest::questions_go_with_the_options() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    f.click_run();
    QVERIFY(f.options()->isVisible());
    // The shared query is reused for another select between opening the options and pressing Run;
    // the run must still ask the test's own questions.
    QVERIFY(f.session().ADOQuery1.open("SELECT key, displayname, keys FROM tblKeys WHERE key=1"));
    answer_notice_ok();
    f.option<QPushButton>("btnRun")->click();
    QTRY_VERIFY(f.test_window()->key_run().running());
    QCOMPARE(f.test_label("lblTest")->text(), QString("Cancel all orders"));
    f.test_window()->close();
}

void TestKeyTest::filter_test_with_too_few_questions_is_refused() {
    KeyTestFixture f;
    QVERIFY(f.build());
    // The question field holds a WHERE filter, with its single quotes doubled. The filter yields
    // fewer than the 3 distinct active questions the test needs, so Run is refused.
    f.add_test("Windows", "WHERE (category IN (''Windows'')) AND (type IN (''Tape'',''Chart'')) ",
               3);
    Dialogs::clear();
    f.click_run();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.startsWith(
        "Sorry,\n\nTest needs at least 3 different active questions to test\n\n"));
    // After the refusal the options close and the main window stays; no run starts.
    QTRY_VERIFY(!f.options()->isVisible());
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.test_window()->isVisible());
}

void TestKeyTest::filter_test_count_is_refreshed() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Orders", "WHERE (category IN (''Orders'')) OR (type IN (''Join'')) ", 3);
    f.click_run();
    // The count comes back as 10, not the 3 given to add_test, both on the selected test and in
    // its tblTests row. Opening the options therefore recomputed it from the filter.
    QCOMPARE(QString::number(f.main().selected_test().numtests), QString("10"));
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
    // Index 1 of cmbTesttype makes the test timed, where a limit of 9 is too short.
    pick(f.option<QComboBox>("cmbTesttype"), 1);
    f.option<QSpinBox>("txtLimit")->setValue(9);
    Dialogs::clear();
    f.option<QPushButton>("btnRun")->click();
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("More time"));
    // The refusal leaves the options open so the limit can be corrected.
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
    // In practice the limit group is hidden; choosing index 1 of cmbTesttype shows it.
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
    // Picking the unit that is already selected still resets a 0 limit, here to 30.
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
    // The page written for printing carries the test name HTML-escaped, and a table cell holds the
    // wrong key pressed.
    QVERIFY(html.contains("\nPrice &lt; 10 &amp; rising\n"));
    QVERIFY(html.contains("<td>Ctrl+N</td></tr>"));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    f.results()->close();
    // Closing the results window deletes the written page.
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

void TestKeyTest::instructions_start_or_go_back_data() {
    // The data row with 0 clicks the OK button instead of sending a key.
    QTest::addColumn<int>("key"); // 0: the OK button
    QTest::addColumn<bool>("starts");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("OK") << 0 << true;
}

void TestKeyTest::instructions_start_or_go_back() {
    QFETCH(int, key);
    QFETCH(bool, starts);
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    // Runs on the instructions dialog once it is shown, pressing and releasing the key or clicking
    // OK.
    Dialogs::answer_modal([key](QDialog* notice) {
        if (key) {
            send_key(notice, Key{key}, true);
            send_key(notice, Key{key}, false);
        } else {
            notice->findChild<QPushButton*>("btnOK")->click();
        }
    });
    f.run({});
    QTRY_COMPARE(captions_of("modal"), QStringList{"Key Test Instructions"});
    QTRY_COMPARE(f.test_window()->key_run().running(), starts);
    QCOMPARE(f.test_window()->isVisible(), starts);
    // Escape returns to the options without starting; Enter or OK starts the run and leaves the
    // options hidden.
    QCOMPARE(f.options()->isVisible(), !starts);
    QVERIFY(!f.main().isVisible());
    if (starts)
        return;
    // Back in the options: Run starts the test after all.
    f.start({});
    QCOMPARE(f.test_label("lblTest")->text(), QString("Buy at market"));
}

void TestKeyTest::previous_question_is_gone_before_the_instructions() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({false, true, 1});
    f.combination({ctrl, letter('N')});
    QTRY_VERIFY(f.results()->isVisible());
    f.results()->close();
    // "not asked" tells a callback that never ran apart from an empty label.
    QString shown = "not asked";
    Dialogs::answer_modal([&](QDialog* notice) {
        // Read while the instructions are up, the label must already be empty rather than showing
        // the last question of the previous run.
        shown = f.test_label("lblTest")->text();
        notice->findChild<QPushButton*>("btnOK")->click();
    });
    f.run({false, true, 1});
    QTRY_VERIFY(f.test_window()->key_run().running());
    QCOMPARE(shown, QString());
}

// The limit ends the run on the clock the answers are measured on: a key that moves after
// the limit, before the timer has fired, is not an answer.
void TestKeyTest::key_after_the_limit_ends_the_run_at_the_limit() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    const qint64 start = f.now;
    f.start({false, false, 10, 10});
    // A precise timer keeps the limit from firing noticeably late.
    QCOMPARE(f.timer()->timerType(), Qt::PreciseTimer);
    f.combination({ctrl, alt, letter('X')});
    // The clock is 40 ms past the limit when Ctrl+Z arrives, before the timer has fired. That
    // answer is not recorded, and the run ends with one row and the elapsed time set to the limit.
    f.now = start + 10040;
    f.combination({ctrl, letter('Z')});
    QTRY_VERIFY(f.results()->isVisible());
    QCOMPARE(f.sheet().rows().size(), 1);
    QCOMPARE(f.sheet().elapsed_ms(), qint64(10000));
    QVERIFY(!f.timer()->isActive());
    f.results()->close();
}

void TestKeyTest::options_count_follows_the_test() {
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Three cancels", "10,11,12", 3, true);
    f.add_test("Two cancels", "10,11", 2, true);
    const QString text = "Test will include %1 questions if run 1 time.";
    // Returning to "Three cancels" after "Two cancels" checks that the count is rebuilt on each
    // opening, not kept from the previous test.
    for (const auto& [name, count] : {std::pair{"Three cancels", 3}, std::pair{"Two cancels", 2},
                                      std::pair{"Three cancels", 3}}) {
        f.select(name);
        f.click_run();
        // Tests added with the last add_test argument true open with cmbType at 1 and the count
        // label shown.
        QCOMPARE(f.option<QComboBox>("cmbType")->currentIndex(), 1);
        QVERIFY(f.option<QLabel>("lblTests")->isVisible());
        QCOMPARE(f.option<QLabel>("lblTests")->text(), text.arg(count));
        f.option<QPushButton>("btnCancel")->click();
        QTRY_VERIFY(f.main().isVisible());
    }
}

// Every column but the last as wide as its texts while they fit; the last takes the rest.
// A text too long for the window is cut, never the narrow columns beside it.
void TestKeyTest::results_grid_fits_its_texts() {
    KeyTestFixture f;
    QVERIFY(f.build());
    const QString name = "Sell limit at the inside offer for the whole position and cancel every "
                         "other open order on the same symbol";
    // Inserts a question whose name is far wider than the window; the test then asks it together
    // with question 1.
    QVERIFY(f.session().ADOCommand1.execute(
        "INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('" + name +
        "','Ctrl+Alt+Shift+F12','Orders','Sell')"));
    QVERIFY(f.session().ADOQuery1.open("SELECT key FROM tblKeys WHERE keys='Ctrl+Alt+Shift+F12'"));
    f.add_test("Long", QString::number(f.session().ADOQuery1.integer("key")) + ",1", 2, true);
    f.start({false, true, 1});
    // Two wrong answers in test mode fill both rows without ending on the right key.
    f.combination({ctrl, letter('N')});
    f.combination({ctrl, letter('N')});
    QTRY_VERIFY(f.results()->isVisible());
    auto* grid = f.control<QTableWidget>("frmReport", "lstReport");
    const QAbstractItemView* view = grid;
    // Width of the first four columns; the fifth, index 4, is the last column that takes what is
    // left.
    const auto used = [grid] {
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += grid->columnWidth(c);
        return sum;
    };
    const auto all_fit = [&] {
        for (int c = 0; c < 4; ++c)
            if (grid->columnWidth(c) < view->sizeHintForColumn(c))
                return false;
        return true;
    };
    f.results()->resize(600, f.results()->height());
    // At 600 pixels the question column is cut below its size hint, while Time and Errors keep
    // theirs.
    QTRY_VERIFY(grid->columnWidth(0) < view->sizeHintForColumn(0));
    QVERIFY(grid->columnWidth(1) >= view->sizeHintForColumn(1)); // Time
    QVERIFY(grid->columnWidth(2) >= view->sizeHintForColumn(2)); // Errors
    // The first four columns leave at least the last column's header hint free within the
    // viewport.
    QVERIFY(used() <= grid->viewport()->width() - grid->horizontalHeader()->sectionSizeHint(4));
    // Wide enough: nothing is cut, and the last column takes what is left.
    f.results()->resize(2400, f.results()->height());
    QTRY_VERIFY(all_fit());
    // Wide enough, every text fits and the five columns exactly fill the viewport.
    QCOMPARE(used() + grid->columnWidth(4), grid->viewport()->width());
    f.results()->close();
}

void TestKeyTest::held_keys_answer_nothing_on_the_next_question_data() {
    QTest::addColumn<QString>("keys");
    // In the key scripts "+" presses, "-" releases and "*" is an auto-repeat of a key already
    // held.
    QTest::addColumn<int>("asked"); // the question the keys leave open
    // Its press went to the instructions, its repeats come to the run.
    QTest::newRow("Enter held from the instructions") << "*Enter *Enter -Enter" << 1;
    // The matched combination answers question 1; the repeats of X and Ctrl that follow must not
    // answer question 2.
    QTest::newRow("matched combination held") << "+Ctrl +Alt +X *X -X -Alt *Ctrl -Ctrl" << 2;
    // The wrong Ctrl+N moves on to question 2 in test mode, and the Ctrl repeats after it answer
    // nothing.
    QTest::newRow("wrong answer, Ctrl held on") << "+Ctrl +N -N *Ctrl *Ctrl -Ctrl" << 2;
}

void TestKeyTest::held_keys_answer_nothing_on_the_next_question() {
    QFETCH(QString, keys);
    QFETCH(int, asked);
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Cancels", "10,11,12", 3, true);
    f.start({false, true, 1});
    play(f.test_window(), keys);
    QCOMPARE(f.test_window()->windowTitle(), "Question " + QString::number(asked) + " of 3");
    const QList<QList<Key>> answers{{ctrl, alt, letter('X')}, {ctrl, letter('Z')}};
    // Answering the open question must add exactly one row, with no errors and no error details.
    f.combination(answers[asked - 1]);
    QCOMPARE(f.test_window()->sheet().rows().size(), asked);
    const results::DetailRow row = f.test_window()->sheet().rows().last();
    QCOMPARE(row.question, QStringList({"Cancel all orders", "Cancel last order"})[asked - 1]);
    QCOMPARE(row.errors, 0);
    QCOMPARE(row.error_details, QString());
    f.test_window()->close();
}

void TestKeyTest::ways_out_record_nothing_data() {
    QTest::addColumn<QString>("keys"); // empty: the close box
    QTest::newRow("close box") << "";
    QTest::newRow("Alt+F4") << "+Alt +F4";
}

void TestKeyTest::ways_out_record_nothing() {
    QFETCH(QString, keys);
    KeyTestFixture f;
    QVERIFY(f.build());
    f.add_test("Buy drill", "1", 1);
    f.start({false, true, 1});
    if (keys.isEmpty())
        QVERIFY(f.test_window()->windowHandle()->close()); // as the window manager asks
    else
        play(f.test_window(), keys);
    QVERIFY(!f.test_window()->isVisible());
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.results()->isVisible());
    QVERIFY(!keys::keyboard_held());
    // Leaving early records no row, returns to the main window and releases the keyboard.
    QCOMPARE(f.test_window()->sheet().rows().size(), 0);
}

// A full GUI main, since the cases create and show widgets.
QTEST_MAIN(TestKeyTest)
#include "tst_key_test.moc"
