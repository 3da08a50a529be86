/*
 * Drives the scenario test window through whole runs in Qt Test, checking what it shows, which
 * keys count as answers, and which result sheet it emits. Each test builds a ScenarioFixture. The
 * fixture copies the shipped General group into a temporary folder, opens its database, inserts
 * questions and custom keys with SQL, then starts the window with options listing those question
 * keys. All time comes from the fixture's manual clock: each key helper first advances `now`, so
 * the times on the result sheet follow from the `after` arguments. Tests find each choice's slot
 * by its text rather than assuming an order, and they inspect collected notices, scripted dialogs
 * and the ResultSheet carried by the finished signal.
 */
#include "support/KeyScript.h"
#include "support/KeySender.h"

#include "keys/HeldKeyboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/RandomSource.h"
#include "platform/Shell.h"
#include "results/Numbers.h"
#include "run/PictureBox.h"
#include "run/ScenarioTestWindow.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/SqlText.h"
#include "store/TestEncoding.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace test_support;
using platform::Dialogs;

namespace {

// One row for tblScenarios. Fields left out of a brace initialiser take the defaults below, so a
// test names only the fields it checks, in this declaration order.
struct Question {
    QString name;
    QStringList choices; // choice1 (the best) to choice5
    QString reason = "Because it is best.";
    QString imagepath = {};
    QString imagefile = {};
    // "M" asks for a choice by its slot digit; with "K", choice1 holds the key of a tblKeys row,
    // and that row's combination is the answer.
    QString optiontype = "M";
    QString scenario = "The stock gaps up on news.";
};

// A copy of the shipped General group and instructions, the group opened on its own, the scenario
// window built on it, a manual clock and a fixed seed.
class ScenarioFixture {
public:
    // Dialogs are scripted before the window exists, so later checks can read its messages through
    // Dialogs::shown_of; clear drops any messages left by an earlier test.
    ScenarioFixture() {
        Dialogs::set_scripted(true);
        Dialogs::clear();
        program = m_dir.filePath("program/");
        // The shipped files come from the folder named in BREVIK_SHIPPED, and the copies live in
        // the temporary folder, so a test's inserts never reach the shipped database.
        const QString shipped = qEnvironmentVariable("BREVIK_SHIPPED") + '/';
        platform::copy_folder(shipped + "General", program + "General");
        QFile::copy(shipped + "scenario.rtf", program + "scenario.rtf");
        values.program_folder = program;
        values.current_group = "General/";
        values.group_images_folder = program + "General/images/";
        // The result is kept for opened(), which every test checks first; the rest of the setup
        // runs even when the open fails.
        m_open = session.ADOConnection1.open(program + "General/hotdrill.kbt");
        // A fixed seed makes the random draws repeat from run to run.
        platform::RandomSource::seed(7);
        // The clock is set before the window is built, so every time the window reads comes from
        // `now`, which the key helpers advance.
        platform::Clock::set_source([this] { return now; });
        window = std::make_unique<ScenarioTestWindow>(values);
        // Each notice the window asks for, such as the instructions, is collected for the tests to
        // inspect.
        QObject::connect(window.get(), &ScenarioTestWindow::noticeRequested,
                         [this](const platform::Notice& n) { notices << n; });
    }
    // The window is destroyed while the clock still reads `now`. The clock source is then reset,
    // because its lambda captures this fixture, which is about to go away.
    ~ScenarioFixture() {
        window.reset();
        platform::Clock::reset_source();
    }

    bool opened() const { return m_open; }

    // Inserts a question and returns its key as text, or an empty string if the insert fails.
    // Choices are padded to five, and each value is quoted with its apostrophes doubled, so an
    // apostrophe in a name or scenario stays part of the text. The values must stay in the same
    // order as the column list.
    QString add(const Question& q) {
        QStringList c = q.choices;
        while (c.size() < 5)
            c << QString();
        // Category and type are fixed to "Cat" and "Sub"; only the columns the tests vary come
        // from the Question.
        QStringList values{q.name, "Cat", "Sub", q.optiontype, q.imagepath, q.imagefile};
        values << c << q.scenario << q.reason;
        for (QString& v : values)
            v = "'" + store::double_apostrophes(v) + "'";
        if (!command.execute("INSERT INTO tblScenarios (displayname,category,type,optiontype,"
                             "imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,"
                             "scenario,reason) VALUES (" +
                             values.join(',') + ")"))
            return {};
        // The new row is taken to be the one with the largest key.
        return last_key("tblScenarios");
    }

    // Inserts a custom key in category Orders with type Buy, and returns its key, or an empty
    // string on failure.
    QString add_custom_key(const QString& name, const QString& keys) {
        if (!command.execute("INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('" +
                             name + "','" + keys + "','Orders','Buy')"))
            return {};
        return last_key("tblKeys");
    }

    // Returns the largest key in the table as text, or an empty string if the query cannot open.
    QString last_key(const QString& table) {
        store::Query q(session.ADOConnection1);
        if (!q.open("SELECT max(key) AS k FROM " + table))
            return {};
        return q.text("k");
    }

    // Selects the test's questions as the options window does, and runs it.
    void start(run::RunOptions options) {
        // The test text is a comma-separated list of question keys. If the clause or the catalogue
        // lookup fails, the test fails and this helper returns without starting the window.
        const auto clause = store::question_clause(options.test_text);
        QVERIFY(clause);
        const auto selected = session.catalogue().scenario_questions(*clause);
        QVERIFY(selected);
        options.scenario_questions = *selected;
        window->start(options);
        // Waits until the run has begun, or until the window has hidden itself, which it does when
        // no question can be asked.
        QTRY_VERIFY(window->scenario_run().running() || !window->isVisible());
    }

    // Advances the clock by `after` ms before sending, so each key is stamped `after` ms past the
    // previous one. Example: key(k, true, {}, 300) sent when `now` is 5 000 000 stamps the press
    // at 5 000 300.
    void key(const Key& k, bool down, Qt::KeyboardModifiers mods = {}, qint64 after = 100) {
        now += after;
        send_key(window.get(), k, down, mods);
    }
    // Plays a key script on the window. In these tests' scripts, + presses a key, - lets it go,
    // and * repeats a key held down.
    void keys(const QString& script) { play(window.get(), script); }
    // Sends a press `after` ms past the last key and its release 50 ms later, so a tap with the
    // default adds 150 ms. Which of the two times a run records depends on its mode, as the tests
    // check.
    void tap(const Key& k, qint64 after = 100) {
        key(k, true, {}, after);
        key(k, false, {}, 50);
    }

    // Looks up a child by object name; returns null if no child has that name and type.
    template <typename T> T* control(const char* name) {
        return window->findChild<T*>(QLatin1String(name));
    }
    QLabel* label(const QString& name) { return window->findChild<QLabel*>(name); }
    // Returns the text of choice slot 1 to 5; the label must exist, since it is dereferenced.
    QString slot_text(int slot) {
        return label("lblChoice" + QString::number(slot) + "text")->text();
    }
    // A slot counts as shown only if its number label and its text label are both visible within
    // the window, whether or not the window itself is on screen.
    bool slot_shown(int slot) {
        return label("lblChoice" + QString::number(slot))->isVisibleTo(window.get()) &&
               label("lblChoice" + QString::number(slot) + "text")->isVisibleTo(window.get());
    }
    // Returns the shown slot holding exactly this text, or 0 if none does, so tests find a choice
    // without assuming where it was placed.
    int slot_of(const QString& text) {
        for (int s = 1; s <= 5; ++s)
            if (slot_shown(s) && slot_text(s) == text)
                return s;
        return 0;
    }

    QString program;
    store::ProgramValues values;
    store::GroupSession session;
    // Declared after session, so the reference binds to a member that is already constructed.
    store::Command& command = session.ADOCommand1;
    QList<platform::Notice> notices;
    std::unique_ptr<ScenarioTestWindow> window;
    // Manual clock in ms, read by the window through Clock; every time a test expects is reached
    // by adding to it.
    qint64 now = 5'000'000;

private:
    // Holds the copied program and is removed when the fixture is destroyed.
    QTemporaryDir m_dir;
    bool m_open = false;
};

// A digit key from 0 to 9. With keypad set, it is the number pad's key, which the run tells apart
// from the main keyboard digit and names with a leading #.
Key digit(int n, bool keypad = false) {
    return Key{Qt::Key_0 + n, 0, QString::number(n), keypad};
}

// In each list the first entry is the best choice. three leaves slots 4 and 5 empty; five fills
// every slot.
const QStringList three{"Wait for the first pullback", "Buy the open", "Short the gap"};
const QStringList five{"Cover the short", "Add to the short", "Widen the stop", "Hold", "Pray"};

// Run options named Drill. By default the run is practice, asks questions in order, and has no
// time limit (0).
run::RunOptions options(const QString& tests, int total, bool practice = true, bool in_order = true,
                        int limit_ms = 0) {
    return run::RunOptions{.test_name = "Drill",
                           .in_order = in_order,
                           .question_total = total,
                           .time_limit_ms = limit_ms,
                           .practice = practice,
                           .test_text = tests};
}

} // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies named rows, and its
// partner runs once for each row.
class TestScenarioTest : public QObject {
    Q_OBJECT
private slots:
    void multiple_choice_is_answered_in_its_slot();
    void practice_gives_up_after_two_wrong_answers_data();
    void practice_gives_up_after_two_wrong_answers();
    void test_mode_takes_one_chance();
    void key_answer_with_its_combination();
    void unaskable_questions_are_left_out_data();
    void unaskable_questions_are_left_out();
    void run_without_questions_goes_back();
    void picture_shown_or_noted_data();
    void picture_shown_or_noted();
    void time_limit_ends_the_run();
    void time_limit_is_exact_data();
    void time_limit_is_exact();
    void closing_early_stops_the_time_limit();
    void preview_judges_no_key();
    void held_keys_answer_nothing_on_the_next_question_data();
    void held_keys_answer_nothing_on_the_next_question();
    void ways_out_record_nothing_data();
    void ways_out_record_nothing();
    void large_picture_is_scaled_to_fit();
};

void TestScenarioTest::multiple_choice_is_answered_in_its_slot() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    const QString a = f.add({"Gap", three});
    const QString b = f.add({"Squeeze", five, "Volume tells.", "", "", "M",
                             "You are short; the stock makes higher highs on rising volume and "
                             "the tape speeds up."});
    // Spying from before the start catches the one finished signal, whose first argument is the
    // ResultSheet.
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    f.start(options(a + "," + b, 2));
    // Starting shows the instructions notice once, with no checkbox offered.
    QCOMPARE(f.notices.size(), 1);
    QCOMPARE(f.notices[0].caption, QString("Scenario Test Instructions"));
    QCOMPARE(
        f.notices[0].heading,
        QString("Instructions for the \"Drill\" scenario test. Press enter to start the test."));
    QVERIFY(!f.notices[0].offer_checkbox);
    QCOMPARE(f.window->windowTitle(), QString("Drill Test - Question 1 of 2"));
    QCOMPARE(f.label("lblScenario")->text(), QString("The stock gaps up on news."));
    // The longest situation of the run (over 50 characters) decides the type: 16 points.
    QCOMPARE(f.label("lblScenario")->font().pointSize(), 16);
    // With three choices, slots 4 and 5 are hidden, and the custom-key prompt and the reason box
    // stay hidden too.
    QVERIFY(!f.slot_shown(4) && !f.slot_shown(5));
    QVERIFY(!f.label("lblBestkey")->isVisibleTo(f.window.get()));
    QVERIFY(!f.control<QGroupBox>("grpReason")->isVisibleTo(f.window.get()));
    const int best = f.slot_of(three[0]);
    QVERIFY(best > 0);
    QVERIFY(f.slot_of(three[1]) > 0 && f.slot_of(three[2]) > 0);
    // For a multiple-choice question, the expected answer is the digit of the best choice's slot.
    QCOMPARE(f.window->scenario_run().expected(), QString::number(best));
    // The key went down 900 ms after the question showed, by its own stamp, though it is
    // handled later.
    const qint64 shown = f.now;
    // The key is handled 2500 ms after the question showed. Its events carry their own stamps, 900
    // and 1000 ms in.
    f.now += 2500;
    send_key(f.window.get(), digit(best), true, {}, false, ulong(shown + 900));
    send_key(f.window.get(), digit(best), false, {}, false, ulong(shown + 1000));
    // A right answer moves straight to the next question. The second row's 1200 ms counts from
    // when the first key was handled, at 2500 ms, not from that key's stamp.
    QCOMPARE(f.window->windowTitle(), QString("Drill Test - Question 2 of 2"));
    QVERIFY(f.slot_shown(4) && f.slot_shown(5));
    f.tap(digit(f.slot_of(five[0])), 1200);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!f.window->isVisible());
    const auto sheet = finished[0][0].value<results::ResultSheet>();
    QCOMPARE(sheet.title(), QString("Scenario test \"Drill\" Results"));
    QCOMPARE(sheet.question_count(), 2);
    QCOMPARE(sheet.rows().size(), 2);
    QCOMPARE(sheet.rows()[0].question, QString("Gap"));
    QCOMPARE(sheet.rows()[0].time_ms, qint64(900));
    QCOMPARE(sheet.rows()[0].errors, 0);
    QCOMPARE(sheet.rows()[0].best_choice, three[0]);
    QCOMPARE(sheet.rows()[0].error_details, QString());
    QCOMPARE(sheet.rows()[1].time_ms, qint64(1200));
    // Elapsed time runs from the first question to the last answer: 2500 ms before the first key
    // was handled, plus 1200 ms on the second question.
    QCOMPARE(sheet.elapsed_ms(), qint64(3700));
    // keyboard_held reports false again once the run is over.
    QVERIFY(!keys::keyboard_held());
}

// Each row names the key pressed after the give-up and the seconds the row should record.
void TestScenarioTest::practice_gives_up_after_two_wrong_answers_data() {
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("time");
    // The second error came 1.0 s after the question showed; the next key 2 s later.
    QTest::newRow("a modifier goes down") << "shift"
                                          << "1";
    QTest::newRow("a letter goes down and up") << "letter"
                                               << "1";
    QTest::newRow("the right number goes down") << "right"
                                                << "3";
}

void TestScenarioTest::practice_gives_up_after_two_wrong_answers() {
    QFETCH(QString, next);
    QFETCH(QString, time);
    ScenarioFixture f;
    QVERIFY(f.opened());
    const QString a = f.add({"Gap", three, "The pullback defines the risk."});
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    f.start(options(a, 1));
    const int best = f.slot_of(three[0]);
    QLabel* error = f.label("lblError");
    QCOMPARE(error->text(), QString());
    // Beeps are counted from here, so only this question's errors count.
    const int beeps = platform::beeps_sounded();
    // The number pad's digit is another key than the main keyboard's.
    f.tap(digit(best, true), 500);
    const QString pad = "#" + QString::number(best);
    // The first wrong answer is named in the error label and leaves one more chance; the reason
    // stays hidden.
    QCOMPARE(error->text(), "Error. You pressed \"" + pad + "\". Only one more chance");
    QVERIFY(!f.control<QGroupBox>("grpReason")->isVisibleTo(f.window.get()));
    // Ctrl goes down at 750 ms and N at 850 ms, counting the pad digit's tap at 500 and 550 ms.
    f.key(ctrl, true, Qt::ControlModifier, 200);
    f.key(letter('N'), true, Qt::ControlModifier, 100);
    f.key(letter('N'), false, Qt::ControlModifier, 150); // the second error, at 1.0 s
    // After two errors in practice, the run gives up on the question and waits for any key.
    QCOMPARE(error->text(), QString("Your outta here. Press any key for next question"));
    // Neither a key of the wrong answer held on and repeating, nor letting go of it, is
    // the next key.
    send_key(f.window.get(), ctrl, true, Qt::ControlModifier, true);
    // Ctrl is released at 1100 ms. The window stays open and now shows the best choice with its
    // reason.
    f.key(ctrl, false, {}, 100);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.control<QGroupBox>("grpReason")->isVisibleTo(f.window.get()));
    QCOMPARE(f.label("lblReason")->text(), three[0] + " -- The pullback defines the risk.");
    // One beep for each wrong answer.
    QCOMPARE(platform::beeps_sounded() - beeps, 2);
    // The next key goes down at 3000 ms: 1100, plus 1900 here, plus an `after` of 0.
    f.now += 1900;
    if (next == "shift") {
        // A modifier going down ends the give-up at once, and the row keeps the 1 s of the second
        // error.
        f.key(shift, true, Qt::ShiftModifier, 0);
        QCOMPARE(finished.size(), 1);
        f.key(shift, false, {}, 100);
    } else if (next == "letter") {
        // A letter ends the give-up only at its release, and again the row keeps 1 s.
        f.key(letter('X'), true, {}, 0);
        QCOMPARE(finished.size(), 0);
        f.key(letter('X'), false, {}, 100);
    } else {
        // The right digit instead makes the row record the 3 s at which it went down.
        f.key(digit(best), true, {}, 0);
        f.key(digit(best), false, {}, 100);
    }
    QCOMPARE(finished.size(), 1);
    const auto row = finished[0][0].value<results::ResultSheet>().rows().value(0);
    QCOMPARE(row.errors, 2);
    // Error details list the keys of each wrong answer in order, joined by a comma and a space.
    QCOMPARE(row.error_details, pad + ", Ctrl+N");
    QCOMPARE(results::seconds_text(row.time_ms, QLocale::c()), time);
    QCOMPARE(row.best_choice, three[0]);
}

void TestScenarioTest::test_mode_takes_one_chance() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    const QString a = f.add({"Gap", three});
    const QString b = f.add({"Squeeze", five});
    f.start(options(a + "," + b, 2, false));
    const int wrong = f.slot_of(three[2]);
    const int beeps = platform::beeps_sounded();
    // In a test (practice false), one wrong answer beeps once and moves on without an error
    // message.
    f.tap(digit(wrong), 400);
    QCOMPARE(platform::beeps_sounded() - beeps, 1);
    QCOMPARE(f.window->windowTitle(), QString("Drill Test - Question 2 of 2"));
    QCOMPARE(f.label("lblError")->text(), QString());
    QCOMPARE(f.window->result_sheet().rows().size(), 1);
    QCOMPARE(f.window->result_sheet().rows()[0].errors, 1);
    // The details name a main keyboard digit without the # a pad digit gets.
    QCOMPARE(f.window->result_sheet().rows()[0].error_details, QString::number(wrong));
    QCOMPARE(f.window->result_sheet().rows()[0].time_ms, qint64(450)); // judged at the key-up
    f.window->close();
}

void TestScenarioTest::key_answer_with_its_combination() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    // The custom key's combination is stored as its display text.
    const QString buy = f.add_custom_key("Buy", "Ctrl+B");
    // Markup typed by an author is text, not formatting.
    const QString k = f.add({"Offer lifted", {buy}, "Lift <b>now</b> & size up", "", "", "K"});
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    f.start(options(k, 1));
    QLabel* bestkey = f.label("lblBestkey");
    QVERIFY(bestkey->isVisibleTo(f.window.get()));
    // A custom-key question shows this three-line prompt.
    QCOMPARE(bestkey->text(), QString("Press the best\ncustom key\ngiven the scenario"));
    // The expected answer is the combination itself, while the reason is prefixed with the key's
    // name.
    QCOMPARE(f.window->scenario_run().expected(), QString("Ctrl+B"));
    QCOMPARE(f.label("lblReason")->text(), QString("Buy -- Lift <b>now</b> & size up"));
    QCOMPARE(f.label("lblReason")->textFormat(), Qt::PlainText);
    // Ctrl goes down at 300 ms and B at 600 ms; the combination answers at B's press, before any
    // release.
    f.key(ctrl, true, Qt::ControlModifier, 300);
    f.key(letter('B'), true, Qt::ControlModifier, 300);
    QCOMPARE(finished.size(), 1);
    const auto row = finished[0][0].value<results::ResultSheet>().rows().value(0);
    QCOMPARE(row.best_choice, QString("Buy"));
    QCOMPARE(row.time_ms, qint64(600));
    QCOMPARE(row.errors, 0);
}

void TestScenarioTest::unaskable_questions_are_left_out_data() {
    QTest::addColumn<QString>("optiontype");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("reason");
    // Each row inserts one broken question and names a word that the skipped-question message must
    // contain.
    QTest::newRow("custom key gone") << "K" << QStringList{"99999"} << "custom key";
    QTest::newRow("custom key not a key") << "K" << QStringList{"1 OR 1=1"} << "custom key";
    QTest::newRow("two choices") << "M" << QStringList{"A", "B"} << "fewer than three";
    // An empty choice1 leaves no best choice, even with three other choices filled.
    QTest::newRow("no best choice") << "M" << QStringList{"", "B", "C", "D"} << "no best choice";
}

void TestScenarioTest::unaskable_questions_are_left_out() {
    QFETCH(QString, optiontype);
    QFETCH(QStringList, choices);
    QFETCH(QString, reason);
    ScenarioFixture f;
    QVERIFY(f.opened());
    // The list names the broken question twice around one good one, with a total of two. The
    // message counts the broken question once, and both questions asked are the good one.
    const QString bad = f.add({"Broken", choices, "r", "", "", optiontype});
    const QString good = f.add({"Gap", three});
    f.start(options(bad + "," + good + "," + bad, 2));
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Questions Skipped"));
    QVERIFY(shown[0].text.startsWith("1 question of this test cannot be asked"));
    QVERIFY2(shown[0].text.contains(reason), qPrintable(shown[0].text));
    // No question number is spent on the broken question.
    QCOMPARE(f.window->windowTitle(), QString("Drill Test - Question 1 of 2"));
    QCOMPARE(f.window->scenario_run().best_choice(), three[0]);
    f.tap(digit(f.slot_of(three[0])));
    QCOMPARE(f.window->windowTitle(), QString("Drill Test - Question 2 of 2"));
    QCOMPARE(f.window->scenario_run().best_choice(), three[0]);
    f.window->close();
}

void TestScenarioTest::run_without_questions_goes_back() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    QSignalSpy closed(f.window.get(), &ScenarioTestWindow::closed);
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    // Keys 99998 and 99999 are taken to match no row in the fresh copy, so nothing can be asked.
    f.start(options("99998,99999", 5));
    // The window hides itself without showing instructions, and emits closed but not finished.
    QTRY_VERIFY(!f.window->isVisible());
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("No Questions"));
    QCOMPARE(shown[0].text, QString("The test \"Drill\" has no question that can be asked.\n\n"
                                    "Its questions were deleted."));
    QVERIFY(f.notices.isEmpty()); // no instructions
    QCOMPARE(closed.size(), 1);
    QCOMPARE(finished.size(), 0);
    QVERIFY(!keys::keyboard_held());
}

void TestScenarioTest::picture_shown_or_noted_data() {
    QTest::addColumn<QString>("imagepath");
    QTest::addColumn<QString>("imagefile");
    QTest::addColumn<QSize>("size"); // 0x0: the note instead
    // ROOT resolves to the group's images folder, as the breakout.jpg copied into its charts
    // folder shows; paths use backslashes.
    QTest::newRow("in a folder of the images") << "ROOT\\charts\\"
                                               << "breakout.jpg" << QSize(480, 300);
    // Case in the path and the file name does not stop the file from being found.
    QTest::newRow("names in other case") << "ROOT\\Charts\\"
                                         << "BREAKOUT.JPG" << QSize(480, 300);
    QTest::newRow("missing") << "ROOT\\"
                             << "gone.jpg" << QSize(0, 0);
    // A file whose content is no image gets the note, just as a missing file does.
    QTest::newRow("not a picture") << "ROOT\\"
                                   << "junk.jpg" << QSize(0, 0);
    // outside.jpg exists, copied next to the images folder, yet a path that climbs out with ..
    // gets the note instead of the picture.
    QTest::newRow("outside the images folder") << "ROOT\\..\\"
                                               << "outside.jpg" << QSize(0, 0);
}

void TestScenarioTest::picture_shown_or_noted() {
    QFETCH(QString, imagepath);
    QFETCH(QString, imagefile);
    QFETCH(QSize, size);
    ScenarioFixture f;
    QVERIFY(f.opened());
    // Writes the junk file and copies a real picture outside the images folder, so the rows
    // expecting the note still have a file present.
    QFile junk(f.values.group_images_folder + "junk.jpg");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QVERIFY(QFile::copy(f.values.group_images_folder + "charts/breakout.jpg",
                        f.program + "General/outside.jpg"));
    const QString a = f.add({"Pictured", three, "r", imagepath, imagefile});
    const QString b = f.add({"Plain", three});
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    f.start(options(a + "," + b, 2));
    auto* picture = f.control<PictureBox>("imgPicture");
    // The picture box sits at a fixed position. Its image keeps the file's 480x300 size, or is
    // empty when the note shows.
    QCOMPARE(picture->pos(), QPoint(232, 145));
    QCOMPARE(picture->image().size(), size);
    QCOMPARE(picture->note(), size.isEmpty() ? QString("Picture not available") : QString());
    // The question is asked all the same; the next, without a picture, shows none.
    f.tap(digit(f.slot_of(three[0])));
    // Moving to a question without a picture clears both the image and the note.
    QVERIFY(picture->image().isNull());
    QCOMPARE(picture->note(), QString());
    f.tap(digit(f.slot_of(three[0])));
    QCOMPARE(finished.size(), 1);
}

void TestScenarioTest::time_limit_ends_the_run() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    QStringList keys;
    for (const char* name : {"One", "Two", "Three", "Four"})
        keys << f.add({name, three});
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    const qint64 start = f.now;
    // A test run of ten questions with a 10 s limit, though only four questions exist; Timer1's
    // interval is the whole limit.
    f.start(options(keys.join(','), 10, false, true, 10000));
    auto* timer = f.window->findChild<QTimer*>("Timer1");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 10000);
    // Three right answers take 1050 ms each, ending at 3150 ms on question 4.
    for (int i = 0; i < 3; ++i)
        f.tap(digit(f.slot_of(three[0])), 1000);
    QCOMPARE(f.window->windowTitle(), QString("Drill Test - Question 4 of 10"));
    // Firing the timeout by hand at exactly the limit ends the run with the three answered rows.
    // The sheet still counts ten questions and ten seconds elapsed.
    f.now = start + 10000;
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout")); // the limit strikes
    QCOMPARE(finished.size(), 1);
    const auto sheet = finished[0][0].value<results::ResultSheet>();
    QCOMPARE(sheet.rows().size(), 3);
    QCOMPARE(sheet.question_count(), 10);
    QCOMPARE(sheet.elapsed_ms(), qint64(10000));
    QVERIFY(!timer->isActive());
    QVERIFY(!f.window->isVisible());
}

void TestScenarioTest::time_limit_is_exact_data() {
    QTest::addColumn<bool>("late_key"); // else the timer fires early
    QTest::newRow("timer fires half a second early") << false;
    QTest::newRow("key moved at the limit") << true;
}

// The limit is kept as the key test keeps it, on the clock the answers are stamped on: a
// timer that fires early waits out the rest, and a key that moved at the limit, before the
// timer fired, is no answer.
void TestScenarioTest::time_limit_is_exact() {
    QFETCH(bool, late_key);
    ScenarioFixture f;
    QVERIFY(f.opened());
    const QString keys = f.add({"One", three}) + "," + f.add({"Two", three});
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    const qint64 start = f.now;
    f.start(options(keys, 10, false, true, 10000));
    auto* timer = f.window->findChild<QTimer*>("Timer1");
    // Qt::PreciseTimer asks Qt to keep millisecond accuracy.
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    // The first answer is recorded, leaving `now` at start + 1050.
    f.tap(digit(f.slot_of(three[0])), 1000);
    if (late_key) {
        // The tap's press lands at start + 10000, exactly the limit, so it ends the run instead of
        // being recorded; its release follows at 10050.
        f.now = start + 10000 - 100;
        f.tap(digit(f.slot_of(three[0]))); // pressed at the limit
    } else {
        f.now = start + 9500;
        // A timeout 500 ms early does not end the run. The timer restarts for the 500 ms still
        // left, and the next timeout, at the limit, ends the run.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(finished.size(), 0);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 500);
        f.now = start + 10000;
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    }
    QCOMPARE(finished.size(), 1);
    const auto sheet = finished[0][0].value<results::ResultSheet>();
    QCOMPARE(sheet.rows().size(), 1);
    // In both cases, the elapsed time is the limit itself.
    QCOMPARE(sheet.elapsed_ms(), qint64(10000));
    QVERIFY(!timer->isActive());
    QVERIFY(!f.window->isVisible());
}

void TestScenarioTest::closing_early_stops_the_time_limit() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    const QString a = f.add({"Gap", three});
    QSignalSpy closed(f.window.get(), &ScenarioTestWindow::closed);
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    // A 30 s test run; the timer is active and the keyboard is held while the run lasts.
    f.start(options(a, 5, false, true, 30000));
    auto* timer = f.window->findChild<QTimer*>("Timer1");
    QVERIFY(timer->isActive());
    QVERIFY(keys::keyboard_held());
    // Closing before the end stops the timer, releases the keyboard, and emits closed but not
    // finished.
    f.window->close();
    QVERIFY(!timer->isActive());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(finished.size(), 0);
    QVERIFY(!keys::keyboard_held());
}

void TestScenarioTest::preview_judges_no_key() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    QSignalSpy closed(f.window.get(), &ScenarioTestWindow::closed);
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    run::ScenarioQuestion q;
    q.optiontype = "M";
    q.scenario = "Short text";
    // Slots 4 and 5 are empty, so they stay hidden.
    q.choices = QStringList{"Best", "Second", "Third", "", ""};
    q.reason = "It is.";
    q.imagepath = "ROOT\\";
    q.imagefile = "level2.jpg";
    // A preview shows one question without a run: the title has no total, the reason uses a single
    // dash, and the short scenario gets 22-point type.
    f.window->show_preview(q);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.window->preview_mode());
    QCOMPARE(f.window->windowTitle(), QString("Question 1 of ??"));
    QCOMPARE(f.slot_text(1), QString("Best"));
    QVERIFY(!f.slot_shown(4));
    QCOMPARE(f.label("lblReason")->text(), QString("Best - It is."));
    QCOMPARE(f.label("lblScenario")->font().pointSize(), 22);
    // level2.jpg is expected among the shipped images, so the preview loads a picture.
    QVERIFY(!f.control<PictureBox>("imgPicture")->image().isNull());
    const int beeps = platform::beeps_sounded();
    // In preview, digits and Ctrl are not judged at all: there is no beep, the placeholder error
    // text stays, and the window stays open.
    for (int n : {1, 2, 3})
        f.tap(digit(n));
    f.key(ctrl, true, Qt::ControlModifier);
    f.key(ctrl, false);
    QCOMPARE(platform::beeps_sounded(), beeps);
    QCOMPARE(f.label("lblError")->text(), QString("Error messages display here"));
    QCOMPARE(f.window->windowTitle(), QString("Question 1 of ??"));
    QVERIFY(f.window->isVisible());
    f.window->close();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(finished.size(), 0);
    // Closing ends preview mode.
    QVERIFY(!f.window->preview_mode());
}

void TestScenarioTest::held_keys_answer_nothing_on_the_next_question_data() {
    QTest::addColumn<bool>("practice");
    QTest::addColumn<QString>("combination"); // the first question's custom key, or choices
    QTest::addColumn<bool>("given_up");       // two wrong answers before the keys
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("errors"); // the first question's
    // The keys are played once the first question is up, or once it has been given up after two
    // wrong digits. They must end that question and leave nothing pressed that could answer the
    // second.
    QTest::newRow("give-up ended by Ctrl+F") << true << "" << true << "+Ctrl +F -F -Ctrl"
                                             << "2";
    QTest::newRow("give-up ended by Ctrl+F, Ctrl let go first")
        << true << "" << true << "+Ctrl +F -Ctrl -F"
        << "2";
    QTest::newRow("give-up ended by Shift+Ctrl+F, F held")
        << true << "" << true << "+Shift +Ctrl +F *F *F -F -Ctrl -Shift"
        << "2";
    // In a test run, Ctrl+B answers the custom key. The repeats of B and Ctrl, and their releases,
    // reach the second question but count for nothing.
    QTest::newRow("matched combination held") << false << "Ctrl+B" << false
                                               << "+Ctrl +B *B *B -B *Ctrl -Ctrl"
                                               << "0";
    // Print Screen answers at its press, and its release is not taken as an answer to the next
    // question.
    QTest::newRow("Print Screen matched at its press") << false << "PrintScreen" << false
                                                       << "+Print -Print"
                                                       << "0";
    // In a test, N with Ctrl held is one wrong answer that moves on; Ctrl's repeats and its
    // release afterwards record nothing.
    QTest::newRow("wrong answer in a test, Ctrl held on") << false << "" << false
                                                          << "+Ctrl +N -N *Ctrl *Ctrl -Ctrl"
                                                          << "1";
}

void TestScenarioTest::held_keys_answer_nothing_on_the_next_question() {
    QFETCH(bool, practice);
    QFETCH(QString, combination);
    QFETCH(bool, given_up);
    QFETCH(QString, keys);
    QFETCH(QString, errors);
    ScenarioFixture f;
    QVERIFY(f.opened());
    // The first question is either multiple choice, or a custom-key question whose key holds the
    // row's combination.
    const QString first = combination.isEmpty()
                              ? f.add({"First", three})
                              : f.add({"First", {f.add_custom_key("Key", combination)}, "r",
                                       "", "", "K"});
    const QString second = f.add({"Second", three});
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    f.start(options(first + "," + second, 2, practice));
    if (given_up) {
        // Two wrong digits in practice bring up the give-up message before the keys are played.
        f.tap(digit(f.slot_of(three[1])));
        f.tap(digit(f.slot_of(three[2])));
        QCOMPARE(f.label("lblError")->text(), run::ScenarioTestRun::give_up_message());
    }
    f.keys(keys);
    QCOMPARE(f.window->windowTitle(), QString("Drill Test - Question 2 of 2"));
    QCOMPARE(f.label("lblError")->text(), QString());
    QCOMPARE(f.window->result_sheet().rows().size(), 1);
    // The first question's errors: two after a give-up, one for a wrong answer in a test, none for
    // a matched combination.
    QCOMPARE(QString::number(f.window->result_sheet().rows()[0].errors), errors);
    // The second question is answered right with no error, which shows the held keys reached it as
    // nothing.
    f.tap(digit(f.slot_of(three[0])));
    QCOMPARE(finished.size(), 1);
    const auto row = finished[0][0].value<results::ResultSheet>().rows().value(1);
    QCOMPARE(row.question, QString("Second"));
    QCOMPARE(row.errors, 0);
    QCOMPARE(row.error_details, QString());
}

// Each row closes the window one way and gives the number of rows the sheet must hold afterwards.
void TestScenarioTest::ways_out_record_nothing_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<bool>("given_up");
    QTest::addColumn<QString>("keys"); // empty: the close box
    QTest::addColumn<int>("rows");
    QTest::newRow("close box") << false << false << false << "" << 1;
    QTest::newRow("Alt+F4") << false << false << false << "+Alt +F4" << 1;
    // Alt, like any key, ends the give-up: the question given up is recorded, no other.
    QTest::newRow("Alt+F4 after a give-up") << false << true << true << "+Alt +F4" << 2;
    // A preview records no rows, whichever way it is closed.
    QTest::newRow("preview, close box") << true << false << false << "" << 0;
    QTest::newRow("preview, Alt+F4") << true << false << false << "+Alt +F4" << 0;
}

void TestScenarioTest::ways_out_record_nothing() {
    QFETCH(bool, preview);
    QFETCH(bool, practice);
    QFETCH(bool, given_up);
    QFETCH(QString, keys);
    QFETCH(int, rows);
    ScenarioFixture f;
    QVERIFY(f.opened());
    const QString a = f.add({"Gap", three});
    QSignalSpy closed(f.window.get(), &ScenarioTestWindow::closed);
    QSignalSpy finished(f.window.get(), &ScenarioTestWindow::finished);
    if (preview) {
        run::ScenarioQuestion q;
        q.optiontype = "M";
        q.scenario = "Short text";
        q.choices = three;
        f.window->show_preview(q);
    } else {
        // Three copies of one question, so the run has more questions after the first.
        f.start(options(a + "," + a + "," + a, 3, practice));
        QVERIFY(keys::keyboard_held());
    }
    // Maximised in the window manager's way, so its title bar and close box stay on the
    // screen; no minimise, that would leave nothing of a run on the screen.
    QVERIFY(f.window->isMaximized());
    const Qt::WindowFlags flags = f.window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    // Waits until the frame, title bar included, lies within the screen's available area.
    QTRY_VERIFY(f.window->screen()->availableGeometry().contains(f.window->frameGeometry()));
    // In a run, the first question is answered right, giving the one row the close cases expect.
    if (!preview)
        f.tap(digit(f.slot_of(three[0])));
    // Two wrong digits on the second question give it up.
    if (given_up) {
        f.tap(digit(f.slot_of(three[1])));
        f.tap(digit(f.slot_of(three[2])));
    }
    if (keys.isEmpty())
        QVERIFY(f.window->windowHandle()->close()); // as the window manager asks
    else
        f.keys(keys);
    QVERIFY(!f.window->isVisible());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(finished.size(), 0);
    QVERIFY(!f.window->preview_mode());
    QVERIFY(!keys::keyboard_held());
    // Only the questions answered before: the keys that closed the window answer nothing.
    QCOMPARE(f.window->result_sheet().rows().size(), rows);
    // The F4 of Alt+F4 must not appear as a wrong answer in any row.
    for (const results::DetailRow& row : f.window->result_sheet().rows())
        QVERIFY(!row.error_details.contains("F4"));
    // Nothing begun before the window closed carries into the next run: the release of
    // the Enter that closed its instructions answers nothing.
    f.start(options(a, 1, false));
    f.keys("-Enter");
    // The stray release leaves no error and no row.
    QCOMPARE(f.label("lblError")->text(), QString());
    QCOMPARE(f.window->result_sheet().rows().size(), 0);
    f.window->close();
}

void TestScenarioTest::large_picture_is_scaled_to_fit() {
    ScenarioFixture f;
    QVERIFY(f.opened());
    // Left half red, right half blue: a picture cut to its corner would show no blue.
    QImage big(3000, 1500, QImage::Format_RGB32);
    big.fill(Qt::red);
    for (int y = 0; y < big.height(); ++y)
        for (int x = big.width() / 2; x < big.width(); ++x)
            big.setPixelColor(x, y, Qt::blue);
    QVERIFY(big.save(f.values.group_images_folder + "wide.png"));
    const QString a = f.add({"Wide", three, "r", "ROOT\\", "wide.png"});
    f.start(options(a, 1));
    auto* picture = f.control<PictureBox>("imgPicture");
    QCOMPARE(picture->pos(), QPoint(232, 145));
    // It takes the room up to the window's right edge, keeping its proportions.
    const QRect room(232, 145, f.window->width() - 240, f.window->height() - 153);
    QVERIFY2(room.contains(picture->geometry()), qPrintable(QString("%1x%2 in %3x%4")
                                                                .arg(picture->width())
                                                                .arg(picture->height())
                                                                .arg(room.width())
                                                                .arg(room.height())));
    // The picture fills the room's width. A 3000x1500 image keeps its 2:1 ratio, so the height is
    // half the width, within a pixel of rounding.
    QCOMPARE(picture->width(), room.width());
    QVERIFY(qAbs(picture->height() - room.width() / 2) <= 1);
    // Red near the left edge and blue near the right edge show the whole image was scaled rather
    // than cut.
    const QImage shown = picture->grab().toImage();
    const int middle = shown.height() / 2;
    QCOMPARE(shown.pixelColor(2, middle), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(shown.width() - 3, middle), QColor(Qt::blue));
    // A smaller window gives it less room, and it follows.
    f.window->showNormal();
    f.window->resize(700, 500);
    QTRY_COMPARE(picture->width(), 700 - 240);
    f.window->close();
}

// QTEST_MAIN builds the application and runs every slot; the moc include supplies the meta-object
// for the Q_OBJECT class defined here.
QTEST_MAIN(TestScenarioTest)
#include "tst_scenario_test.moc"
