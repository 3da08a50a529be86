/*
 * Drives KeyTestRun directly, with no windows, through a view that records each question asked,
 * the last help text and the elapsed text formatted when the run ends. Each run is built by
 * preparing its entries and options and then starting it at a given instant. Keys are fed as
 * synthetic strokes with their own timestamps, so every recorded time follows from numbers written
 * in the test. The cases check how a test's key text becomes entries, the order questions are
 * asked in, the option arithmetic, and how a time limit, a late timer and a key at the limit
 * settle the end of a run.
 */
#include "platform/RandomSource.h"
#include "results/Numbers.h"
#include "results/Statistics.h"
#include "run/KeyTestRun.h"
#include "run/RunOptions.h"

#include <QSet>
#include <QTest>

using namespace run;

namespace {
// Stands in for the real view and keeps only what the tests compare; feedback for wrong answers is
// ignored.
struct RecordingView : KeyTestView {
    QStringList asked;
    QString help;
    QString elapsed;
    // Questions are appended in the order they are shown, so a list comparison checks both which
    // questions were asked and their sequence; the two numbers passed with each question are not
    // used here.
    void show_question(int, int, const QString& q) override { asked << q; }
    void show_help(const QString& t) override { help = t; }
    void wrong_answer() override {}
    void run_ended(const results::ResultSheet& sheet) override {
        // The elapsed text stays empty until the run reports its end, and it is formatted with the
        // C locale so the decimal point is always a dot.
        elapsed = results::elapsed_text(sheet.elapsed_ms(), sheet.kind(), QLocale::c());
    }
};

// The run's rows as "question|time|errors|details".
QStringList recorded(const KeyTestRun& run) {
    // Each detail row is flattened into one string so a whole run can be checked with a single
    // list comparison; times use the C locale, so 200 ms reads "0.2" on any machine.
    QStringList rows;
    for (const results::DetailRow& row : run.sheet().rows())
        rows << row.question + '|' + results::seconds_text(row.time_ms, QLocale::c()) + '|' +
                    QString::number(row.errors) + '|' + row.error_details;
    return rows;
}

// Lists the question key stored on each recorded row, in answer order, to check which entry each
// row came from.
QList<int> keys_of(const KeyTestRun& run) {
    QList<int> keys;
    for (const results::DetailRow& row : run.sheet().rows())
        keys << row.question_key;
    return keys;
}

// Prepares the entries and options, then starts the run at now; every test here calls them in this
// order.
void begin(KeyTestRun& run, const QList<KeyEntry>& entries, const RunOptions& options, qint64 now) {
    run.prepare(entries, options);
    run.start(now);
}

// Builds one key event. The key id is derived from vk so each virtual key gets a distinct id, and
// at is the timestamp the run times answers by.
platform::KeyStroke stroke(int vk, bool press, bool ctrl = false, qint64 at = 0) {
    platform::KeyStroke s;
    s.vk = vk;
    s.key_id = quint32(vk) + 8;
    s.press = press;
    s.modifiers.ctrl = ctrl;
    s.instant_ms = at;
    return s;
}

// Answers the current question right with its single-letter combination.
void answer(KeyTestRun& run, qint64 at) {
    // Uses the first character of the expected combination as the virtual key, which only works
    // for single-letter combinations: "A" gives 65. The release follows 50 ms after the press.
    const int vk = run.expected().at(0).unicode();
    run.key(stroke(vk, true, false, at));
    run.key(stroke(vk, false, false, at + 50));
}
} // namespace

class TestRunLogic : public QObject {
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void names_and_combinations_with_equals_data();
    void names_and_combinations_with_equals();
    void in_order_cycles();
    void random_order_passes_are_permutations();
    void options_arithmetic();
    void time_up_records_nothing_open();
    void limit_ends_the_run_at_the_limit();
    void print_screen_answers_one_question();
};

void TestRunLogic::entries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // entry text # question key
    // 9 has no row and is dropped; 3 is listed twice and so becomes two entries, both keeping
    // their place in the choice order.
    QTest::newRow("choice order, missing and repeated")
        << "3,9,1,3" << QStringList{"Cancel=Ctrl+Z#3", "Buy=Ctrl+B#1", "Cancel=Ctrl+Z#3"};
    // Filter text keeps the rows in their row order rather than any order in the text.
    QTest::newRow("filter in row order")
        << "WHERE (category IN ('A')) "
        << QStringList{"Buy=Ctrl+B#1", "Sell=Ctrl+S#2", "Cancel=Ctrl+Z#3"};
    // "01" is not treated as key 1, so only the exact "1" yields an entry.
    QTest::newRow("key text must match exactly") << "01,1" << QStringList{"Buy=Ctrl+B#1"};
}

void TestRunLogic::entries() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QList<KeyQuestion> rows{
        {"1", "Buy", "Ctrl+B"}, {"2", "Sell", "Ctrl+S"}, {"3", "Cancel", "Ctrl+Z"}};
    QStringList entries;
    for (const KeyEntry& e : key_test_entries(text, rows))
        entries << e.question + '=' + e.expected + '#' + QString::number(e.key);
    QCOMPARE(entries, expected);
}

// A name or a combination with "=" in it is asked and expected whole.
void TestRunLogic::names_and_combinations_with_equals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("vk");
    QTest::addColumn<bool>("ctrl");
    QTest::newRow("plain") << "Buy"
                           << "Ctrl+B" << 66 << true;
    QTest::newRow("name with =") << "Price = bid"
                                 << "Ctrl+C" << 67 << true;
    QTest::newRow("name starting with =") << "=x"
                                          << "Ctrl+X" << 88 << true;
    QTest::newRow("the = key") << "Equals"
                               << "=" << 187 << false;
    QTest::newRow("= key with a modifier") << "Zoom in"
                                           << "Ctrl+=" << 187 << true;
}

void TestRunLogic::names_and_combinations_with_equals() {
    QFETCH(QString, name);
    QFETCH(QString, keys);
    // The key text "5" matches the row whose key is "5", and the entry carries that key as the
    // integer 5.
    const QList<KeyEntry> entries = key_test_entries("5", {{"5", name, keys}});
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].question, name);
    QCOMPARE(entries[0].expected, keys);
    QCOMPARE(entries[0].key, 5);

    QFETCH(int, vk);
    QFETCH(bool, ctrl);
    RecordingView view;
    KeyTestRun run(view);
    begin(run, entries, RunOptions{"t", true, 1, 0, false}, 0);
    // The modifier goes down first, so the main key's press already carries ctrl, the same way a
    // person types the combination.
    if (ctrl)
        run.key(stroke(17, true, true, 100));
    run.key(stroke(vk, true, ctrl, 200));
    run.key(stroke(vk, false, ctrl, 250));
    if (ctrl)
        run.key(stroke(17, false, false, 300));
    QCOMPARE(view.asked, QStringList{name});
    // The run starts at 0 and the answering press is stamped 200, so the row reads 0.2 seconds
    // with no errors and no error details.
    QCOMPARE(recorded(run), QStringList{name + "|0.2|0|"});
}

void TestRunLogic::in_order_cycles() {
    RecordingView view;
    KeyTestRun run(view);
    // Seven questions over three entries in order wrap around to A, B, C, A, B, C, A. Each answer
    // comes 100 ms after the last, so every row is 0.1 and the whole run is 700 ms, shown as
    // "0.70" with two decimals for this kind of sheet.
    begin(run, {{"A", "A", 1}, {"B", "B", 2}, {"C", "C", 3}}, RunOptions{"t", true, 7, 0, true}, 0);
    for (int i = 0; i < 7; ++i)
        answer(run, 100 * (i + 1));
    QCOMPARE(view.asked, (QStringList{"A", "B", "C", "A", "B", "C", "A"}));
    QCOMPARE(recorded(run).size(), 7);
    QCOMPARE(recorded(run)[0], QString("A|0.1|0|"));
    QCOMPARE(keys_of(run), (QList<int>{1, 2, 3, 1, 2, 3, 1}));
    QCOMPARE(view.elapsed, QString("0.70"));
}

void TestRunLogic::random_order_passes_are_permutations() {
    // For each seed, every block of four questions holds all four entries once, and the last two
    // of the ten are different entries, so no entry repeats within a pass.
    for (quint32 seed : {1u, 2u, 3u, 42u}) {
        platform::RandomSource::seed(seed);
        RecordingView view;
        KeyTestRun run(view);
        begin(run, {{"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}},
              RunOptions{"t", false, 10, 0, true}, 0);
        for (int i = 0; i < 10; ++i)
            answer(run, 10 * i);
        const QSet<QString> all{"A", "B", "C", "D"};
        QCOMPARE(QSet<QString>(view.asked.begin(), view.asked.begin() + 4), all);
        QCOMPARE(QSet<QString>(view.asked.begin() + 4, view.asked.begin() + 8), all);
        QCOMPARE(QSet<QString>(view.asked.begin() + 8, view.asked.end()).size(), 2);
    }
}

void TestRunLogic::options_arithmetic() {
    // The cases show the arithmetic: with the first flag 8 and 3 give 24, without it 25 stays 25.
    // A limit of 1 with the flag is 60000 ms, 45 without it is 45000 ms, and 0 means no limit.
    QCOMPARE(question_total(true, 8, 3), 24);
    QCOMPARE(question_total(false, 8, 25), 25);
    QCOMPARE(time_limit_ms(1, true), 60000);
    QCOMPARE(time_limit_ms(45, false), 45000);
    QCOMPARE(time_limit_ms(0, true), 0);
    // 9000 ms is flagged as too short and 10000 ms is not; 0, meaning no limit, is never too
    // short.
    QVERIFY(time_limit_too_short(9000));
    QVERIFY(!time_limit_too_short(10000));
    QVERIFY(!time_limit_too_short(0));
    // Switching units turns 300 into 120 with the flag and keeps 120 without it. A 0 becomes 30
    // without the flag but stays 0 with it.
    QCOMPARE(limit_after_unit_switch(300, true), 120);
    QCOMPARE(limit_after_unit_switch(120, false), 120);
    QCOMPARE(limit_after_unit_switch(0, false), 30);
    QCOMPARE(limit_after_unit_switch(0, true), 0);
}

void TestRunLogic::time_up_records_nothing_open() {
    RecordingView view;
    KeyTestRun run(view);
    // The run starts at 1000 with a 10000 ms limit, so time_up at 11000 lands exactly on the
    // limit; the open question is not recorded, and the elapsed time is the full 10.00 seconds.
    begin(run, {{"A", "A"}, {"B", "B"}}, RunOptions{"t", true, 5, 10000, false}, 1000);
    run.time_up(11000);
    QVERIFY(recorded(run).isEmpty());
    QCOMPARE(view.elapsed, QString("10.00"));
    QVERIFY(!run.running());
    // The run has stopped, so this press and release add no row.
    answer(run, 12000); // keys after the end change nothing
    QVERIFY(recorded(run).isEmpty());
}

// The limit is measured on the clock the answers are stamped on: a late timer does not
// lengthen the run, and a key that moved at the limit is too late.
void TestRunLogic::limit_ends_the_run_at_the_limit() {
    RecordingView view;
    KeyTestRun run(view);
    begin(run, {{"A", "A"}, {"B", "B"}}, RunOptions{"t", true, 5, 10000, false}, 1000);
    // The answer at 10900 is 9900 ms after the start, so it is recorded as 9.9.
    answer(run, 10900);
    QCOMPARE(recorded(run), QStringList{"A|9.9|0|"});
    // Although the timer fires at 11070, the elapsed time is measured to the limit at 11000,
    // giving 10.00 rather than 10.07.
    run.time_up(11070); // the timer fired 70 ms late
    QCOMPARE(view.elapsed, QString("10.00"));

    RecordingView late;
    KeyTestRun run2(late);
    begin(run2, {{"A", "A"}, {"B", "B"}}, RunOptions{"t", true, 5, 10000, false}, 1000);
    // A press stamped 11000 lands exactly on the limit, so it is too late: no row is recorded, and
    // the run ends on this key without waiting for time_up.
    run2.key(stroke('A', true, false, 11000)); // handled before the timer fired
    QVERIFY(recorded(run2).isEmpty());
    QCOMPARE(late.elapsed, QString("10.00"));
    QVERIFY(!run2.running());
}

// Print's press answers; its release must not answer the next question.
void TestRunLogic::print_screen_answers_one_question() {
    RecordingView view;
    KeyTestRun run(view);
    begin(run, {{"Snap", "PrintScreen"}, {"Buy", "B"}}, RunOptions{"t", true, 2, 0, false}, 0);
    // The press at 100 answers Snap in 0.1 s. The release at 150 must not count toward Buy.
    run.key(stroke(44, true, false, 100));
    run.key(stroke(44, false, false, 150));
    // Buy is answered at 300 and timed from the previous press at 100, not from the release, so
    // its row reads 0.2.
    answer(run, 300);
    QCOMPARE(recorded(run), (QStringList{"Snap|0.1|0|", "Buy|0.2|0|"}));
}

QTEST_GUILESS_MAIN(TestRunLogic)
#include "tst_run_logic.moc"
