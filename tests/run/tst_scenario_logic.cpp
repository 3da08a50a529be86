/*
 * Tests the scenario run's logic without windows: shuffling choices under a fixed seed, deciding
 * which rows cannot be asked, building a plan from a test's key text, laying out the description,
 * and decoding and fitting pictures. Runs go through a recording view whose show_question returns
 * the instant the question reached the screen, so tests can separate the run's start from a
 * question's start. Answers are synthetic key strokes with explicit timestamps, and rows are
 * flattened to text for comparison. The timing cases mirror those of the key test, including a
 * late timer and a key exactly at the limit.
 */
#include "platform/RandomSource.h"
#include "platform/VirtualKeys.h"
#include "results/Numbers.h"
#include "results/Statistics.h"
#include "run/ChoiceShuffle.h"
#include "run/DescriptionLayout.h"
#include "run/PictureLoader.h"
#include "run/ScenarioPlan.h"
#include "run/ScenarioTestRun.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace run;

// Lets ScenarioQuestion be used as a QTest data column.
Q_DECLARE_METATYPE(run::ScenarioQuestion)

namespace {
// Builds a multiple-choice question with five choice slots, where an empty string marks an unused
// slot.
ScenarioQuestion multiple_choice(const QString& key, const QStringList& choices) {
    ScenarioQuestion q;
    q.key = key;
    q.displayname = "Q" + key;
    q.optiontype = "M";
    q.choices = choices;
    return q;
}

// Builds a key-answered question. An empty keys string stands for a custom key that no longer
// exists, and then the answer name is left empty too.
ScenarioQuestion key_answer(const QString& key, const QString& keys) {
    ScenarioQuestion q;
    q.key = key;
    q.displayname = "Q" + key;
    q.optiontype = "K";
    q.choices = QStringList{"1", "", "", "", ""};
    q.answer_keys = keys;
    q.answer_name = keys.isEmpty() ? QString() : "Buy";
    return q;
}

struct RecordingView : ScenarioTestView {
    QStringList asked;
    qint64 shown_at = 0;
    QString elapsed;
    // The returned value is taken as the instant the question appeared; it is 0 unless a test sets
    // shown_at.
    qint64 show_question(const ShownQuestion& shown) override {
        asked << shown.question.displayname;
        return shown_at;
    }
    void prepare_picture(const ScenarioQuestion&) override {}
    void show_error(const QString&) override {}
    void show_reason() override {}
    void wrong_answer() override {}
    void run_ended(const results::ResultSheet& sheet) override {
        elapsed = results::elapsed_text(sheet.elapsed_ms(), sheet.kind(), QLocale::c());
    }
};

// The run's rows as "question|time|errors".
QStringList recorded(const ScenarioTestRun& run) {
    QStringList rows;
    for (const results::DetailRow& row : run.sheet().rows())
        rows << row.question + '|' + results::seconds_text(row.time_ms, QLocale::c()) + '|' +
                    QString::number(row.errors);
    return rows;
}

// Only order and question count are set; other fields keep their defaults, and tests needing a
// limit set it afterwards.
RunOptions options(bool in_order, int total) {
    RunOptions o;
    o.in_order = in_order;
    o.question_total = total;
    return o;
}

platform::KeyStroke stroke(int vk, bool press, qint64 at) {
    platform::KeyStroke s;
    s.vk = vk;
    s.key_id = quint32(vk) + 8;
    s.press = press;
    s.instant_ms = at;
    return s;
}

// Answers a key question whose combination is one letter.
void answer(ScenarioTestRun& run, qint64 at) {
    // As in the key test, the first character of the expected keys is the virtual key, so only
    // one-letter combinations can be answered this way.
    const int vk = run.expected().at(0).unicode();
    run.key(stroke(vk, true, at));
    run.key(stroke(vk, false, at + 50));
}
} // namespace

class TestScenarioLogic : public QObject {
    Q_OBJECT
private slots:
    void shuffle_for_fixed_seed_data();
    void shuffle_for_fixed_seed();
    void best_choice_reaches_every_slot();
    void unaskable_rows_data();
    void unaskable_rows();
    void plan_drops_before_numbering();
    void description_layout_data();
    void description_layout();
    void in_order_cycles();
    void random_order_passes_are_permutations();
    void question_time_starts_at_the_shown_frame();
    void limit_ends_the_run_at_the_limit();
    void pictures_decode_or_are_null();
    void pictures_decode_to_fit_their_room_data();
    void pictures_decode_to_fit_their_room();
    void large_pictures_fit_their_room_data();
    void large_pictures_fit_their_room();
};

void TestScenarioLogic::shuffle_for_fixed_seed_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<QString>("expected");
    const QStringList three{"Best", "B", "C", "", ""};
    const QStringList five{"Best", "B", "C", "D", "E"};
    // Empty trailing slots are dropped, leaving three placed texts, and expected is the 1-based
    // slot of Best written as text: with seed 1 Best stays first.
    QTest::newRow("three, best first") << 1u << three << QStringList{"Best", "C", "B"} << "1";
    QTest::newRow("three, best second") << 4u << three << QStringList{"B", "Best", "C"} << "2";
    QTest::newRow("three, best third") << 2u << three << QStringList{"B", "C", "Best"} << "3";
    QTest::newRow("five, best fourth")
        << 2u << five << QStringList{"D", "C", "E", "Best", "B"} << "4";
    QTest::newRow("five, best fifth")
        << 5u << five << QStringList{"E", "D", "C", "B", "Best"} << "5";
    // An empty slot in the middle is skipped as well, so C, Best and D fill slots 1 to 3 and
    // Best's slot is "2".
    QTest::newRow("gap in the middle")
        << 4u << QStringList{"Best", "", "C", "D", ""} << QStringList{"C", "Best", "D"} << "2";
}

void TestScenarioLogic::shuffle_for_fixed_seed() {
    QFETCH(quint32, seed);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, placed);
    QFETCH(QString, expected);
    platform::RandomSource::seed(seed);
    const ChoiceSlots got = shuffle_choices(choices);
    QCOMPARE(got.texts, placed);
    QCOMPARE(got.expected, expected);
}

void TestScenarioLogic::best_choice_reaches_every_slot() {
    platform::RandomSource::seed(11);
    const QStringList choices{"Best", "B", "C", "D", ""};
    QSet<QString> slots_used;
    // Over 200 shuffles, every result holds the four non-empty choices, expected always points at
    // Best, and Best lands in each of the four slots at least once.
    for (int i = 0; i < 200; ++i) {
        const ChoiceSlots got = shuffle_choices(choices);
        QCOMPARE(got.texts.size(), 4);
        QCOMPARE(QSet<QString>(got.texts.begin(), got.texts.end()),
                 (QSet<QString>{"Best", "B", "C", "D"}));
        // expected counts from 1, so one is taken off to index the list.
        QCOMPARE(got.texts[got.expected.toInt() - 1], QString("Best"));
        slots_used << got.expected;
    }
    QCOMPARE(slots_used, (QSet<QString>{"1", "2", "3", "4"}));
}

void TestScenarioLogic::unaskable_rows_data() {
    QTest::addColumn<ScenarioQuestion>("question");
    QTest::addColumn<int>("why");
    // A multiple-choice row needs at least three non-empty choices, gaps allowed, and a non-empty
    // first choice as its best. A key row is unaskable once its keys are empty.
    QTest::newRow("three choices")
        << multiple_choice("1", {"A", "B", "C", "", ""}) << int(Unaskable::No);
    QTest::newRow("two choices") << multiple_choice("1", {"A", "B", "", "", ""})
                                 << int(Unaskable::TooFewChoices);
    QTest::newRow("three but no best choice")
        << multiple_choice("1", {"", "B", "C", "D", ""}) << int(Unaskable::TooFewChoices);
    QTest::newRow("three with a gap")
        << multiple_choice("1", {"A", "", "C", "", "E"}) << int(Unaskable::No);
    QTest::newRow("custom key found") << key_answer("1", "Ctrl+B") << int(Unaskable::No);
    QTest::newRow("custom key gone") << key_answer("1", "") << int(Unaskable::CustomKeyGone);
}

void TestScenarioLogic::unaskable_rows() {
    QFETCH(ScenarioQuestion, question);
    QFETCH(int, why);
    QCOMPARE(int(unaskable(question)), why);
}

void TestScenarioLogic::plan_drops_before_numbering() {
    const QList<ScenarioQuestion> rows{
        multiple_choice("4", {"A", "B", "C", "", ""}), key_answer("5", ""),
        multiple_choice("6", {"A", "B", "", "", ""}), key_answer("7", "Ctrl+B")};
    // Listed twice, a dropped question is still counted once; 9 has no row.
    const ScenarioPlan plan = plan_scenario_run("5,7,9,6,4,5", rows);
    QStringList keys;
    for (const ScenarioQuestion& q : plan.questions)
        keys << q.key;
    QCOMPARE(keys, (QStringList{"7", "4"}));
    QCOMPARE(plan.without_custom_key, 1);
    QCOMPARE(plan.too_few_choices, 1);
    QCOMPARE(skipped_message(plan),
             QString("2 questions of this test cannot be asked and will be skipped:\n"
                     "1 question answers with a custom key that no longer exists.\n"
                     "1 multiple-choice question has no best choice or fewer than three "
                     "choices.\n\nEdit or delete these questions to include them again."));
    // A filter test asks its rows in row order.
    const ScenarioPlan filter = plan_scenario_run("WHERE (category IN ('A')) ", rows);
    QCOMPARE(filter.questions.size(), 2);
    QCOMPARE(filter.questions[0].key, QString("4"));
}

void TestScenarioLogic::description_layout_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("points");
    // On a 1024-wide window, text over 150 characters spans the whole width at 12 points, so 1004
    // = 1024 - 20. Lengths from 50 to 150 sit beside the choices at x 210 and 16 points. Under 50
    // the text is 22 points, 50 pixels lower and half as tall.
    QTest::newRow("151: whole width, small") << 151 << 1024 << QRect(8, 5, 1004, 105) << 12;
    QTest::newRow("150: beside the choices") << 150 << 1024 << QRect(210, 5, 799, 105) << 16;
    // On narrow windows the text falls back to the whole width: 650 gives 630 and 640 gives 620.
    QTest::newRow("150 on a narrow window") << 150 << 650 << QRect(8, 5, 630, 105) << 16;
    QTest::newRow("50: top") << 50 << 1024 << QRect(210, 5, 799, 105) << 16;
    QTest::newRow("49: large and lower") << 49 << 1024 << QRect(210, 55, 799, 55) << 22;
    QTest::newRow("49 on a narrow window") << 49 << 640 << QRect(8, 55, 620, 55) << 22;
}

void TestScenarioLogic::description_layout() {
    QFETCH(int, length);
    QFETCH(int, width);
    QFETCH(QRect, geometry);
    QFETCH(int, points);
    const DescriptionLayout got = run::description_layout(length, width);
    QCOMPARE(got.geometry, geometry);
    QCOMPARE(got.points, points);
}

void TestScenarioLogic::in_order_cycles() {
    RecordingView view;
    ScenarioTestRun run(view);
    // Three questions asked in order over seven answers cycle Q1, Q2, Q3. Each answer is 100 ms
    // apart, so the 700 ms run reads "0.7", one decimal where the key test's sheet showed two.
    run.prepare({key_answer("1", "A"), key_answer("2", "B"), key_answer("3", "C")},
                options(true, 7));
    run.start(0);
    for (int i = 0; i < 7; ++i)
        answer(run, 100 * (i + 1));
    QCOMPARE(view.asked, (QStringList{"Q1", "Q2", "Q3", "Q1", "Q2", "Q3", "Q1"}));
    QCOMPARE(recorded(run).size(), 7);
    QCOMPARE(recorded(run)[0], QString("Q1|0.1|0"));
    QCOMPARE(view.elapsed, QString("0.7"));
}

void TestScenarioLogic::random_order_passes_are_permutations() {
    // As in the key test, each pass of four is a permutation of all four questions, and the last
    // two questions are distinct.
    for (quint32 seed : {1u, 2u, 3u, 42u}) {
        platform::RandomSource::seed(seed);
        RecordingView view;
        ScenarioTestRun run(view);
        run.prepare({key_answer("1", "A"), key_answer("2", "B"), key_answer("3", "C"),
                     key_answer("4", "D")},
                    options(false, 10));
        run.start(0);
        for (int i = 0; i < 10; ++i)
            answer(run, 10 * (i + 1));
        const QSet<QString> all{"Q1", "Q2", "Q3", "Q4"};
        QCOMPARE(QSet<QString>(view.asked.begin(), view.asked.begin() + 4), all);
        QCOMPARE(QSet<QString>(view.asked.begin() + 4, view.asked.begin() + 8), all);
        QCOMPARE(QSet<QString>(view.asked.begin() + 8, view.asked.end()).size(), 2);
    }
}

void TestScenarioLogic::question_time_starts_at_the_shown_frame() {
    RecordingView view;
    ScenarioTestRun run(view);
    run.prepare({key_answer("1", "A")}, options(true, 1));
    // With the start at 1000 and the frame shown at 1300, the answer at 2000 is timed from 1300 as
    // 0.7, while the run's elapsed time counts from the start as 1.0.
    view.shown_at = 1300; // the frame reached the screen 300 ms after the start
    run.start(1000);
    answer(run, 2000);
    QCOMPARE(recorded(run), QStringList{"Q1|0.7|0"});
    QCOMPARE(view.elapsed, QString("1.0"));
}

// As in a key test: a late timer does not lengthen the run, and a key that moved at the
// limit is too late.
void TestScenarioLogic::limit_ends_the_run_at_the_limit() {
    RunOptions limited = options(true, 5);
    // With the start at 1000 the limit falls at 11000. The first question is shown at 1000, so an
    // answer at 10900 reads 9.9, and a timer firing at 11070 still gives an elapsed time of
    // exactly 10.0.
    limited.time_limit_ms = 10000;
    RecordingView view;
    view.shown_at = 1000;
    ScenarioTestRun run(view);
    run.prepare({key_answer("1", "A"), key_answer("2", "B")}, limited);
    run.start(1000);
    answer(run, 10900);
    QCOMPARE(recorded(run), QStringList{"Q1|9.9|0"});
    run.time_up(11070); // the timer fired 70 ms late
    QCOMPARE(view.elapsed, QString("10.0"));
    QVERIFY(!run.running());

    RecordingView late;
    late.shown_at = 1000;
    ScenarioTestRun run2(late);
    run2.prepare({key_answer("1", "A"), key_answer("2", "B")}, limited);
    run2.start(1000);
    // A press stamped exactly at the limit records nothing and ends the run by itself.
    run2.key(stroke('A', true, 11000)); // handled before the timer fired
    QVERIFY(recorded(run2).isEmpty());
    QCOMPARE(late.elapsed, QString("10.0"));
    QVERIFY(!run2.running());
}

void TestScenarioLogic::pictures_decode_or_are_null() {
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.jpg");
    QImage big(640, 480, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    QVERIFY(big.save(file, "JPG"));
    PictureLoader loader;
    // A prepared JPEG decodes at its natural 640x480. A missing file and a file that is not an
    // image both give a null image.
    loader.prepare(file);
    const QImage got = loader.picture(file);
    QCOMPARE(got.size(), QSize(640, 480));
    QVERIFY(loader.picture(dir.filePath("missing.jpg")).isNull());
    QFile junk(dir.filePath("junk.jpg"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QVERIFY(loader.picture(junk.fileName()).isNull());
    // A pipe in place of a picture is refused at once, never waited on.
    const QString pipe = dir.filePath("pipe.jpg");
    // mkfifo is POSIX, so this case only builds where that call exists.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    loader.prepare(pipe);
    QVERIFY(loader.picture(pipe).isNull());
}

void TestScenarioLogic::pictures_decode_to_fit_their_room_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("JPEG, scaled while read") << "jpg";
    QTest::newRow("PNG, scaled after") << "png";
}

void TestScenarioLogic::pictures_decode_to_fit_their_room() {
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QString file = dir.filePath("chart." + format);
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    QVERIFY(big.save(file));
    // A 1600x1200 picture asked to fit 800x800 keeps its 4:3 shape at 800x600. A bigger room does
    // not enlarge it, and with no room it stays 1600x1200 in premultiplied ARGB32.
    QCOMPARE(PictureLoader::decode(file, QSize(800, 800)).size(), QSize(800, 600));
    QCOMPARE(PictureLoader::decode(file, QSize(2000, 2000)).size(), QSize(1600, 1200));
    QCOMPARE(PictureLoader::decode(file).size(), QSize(1600, 1200));
    QCOMPARE(PictureLoader::decode(file).format(), QImage::Format_ARGB32_Premultiplied);
    // Prepared for one room and asked for in another (the window changed size meanwhile):
    // the prepared decode is used, not a second one.
    PictureLoader loader;
    loader.prepare(file, QSize(400, 400));
    // The loader returns the 400x300 result decoded for the 400 room even though the request names
    // a 500 room.
    QCOMPARE(loader.picture(file, QSize(500, 500)).size(), QSize(400, 300));
    QCOMPARE(loader.picture(dir.filePath("missing.jpg"), QSize(400, 400)), QImage());
}

void TestScenarioLogic::large_pictures_fit_their_room_data() {
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("smaller: as it is") << QSize(480, 300) << QSize(784, 600) << QSize(480, 300);
    QTest::newRow("exactly the room") << QSize(784, 600) << QSize(784, 600) << QSize(784, 600);
    // Scale is the smaller of the two ratios: 4000x1000 into 800x600 uses 0.2, giving 800x200.
    QTest::newRow("too wide") << QSize(4000, 1000) << QSize(800, 600) << QSize(800, 200);
    QTest::newRow("too tall") << QSize(1000, 3000) << QSize(800, 600) << QSize(200, 600);
    // For 4000x3000 into 800x400, width alone would give 800x600, which is too tall, so height
    // decides: 4000 x 400/3000 is 533.33, shown as 533.
    QTest::newRow("both, height decides") << QSize(4000, 3000) << QSize(800, 400)
                                          << QSize(533, 400);
    // 300 x 800/801 is 299.6, and the expected 299 shows the fitted side is cut down, not rounded.
    QTest::newRow("one pixel too wide") << QSize(801, 300) << QSize(800, 600) << QSize(800, 299);
    // An empty room leaves the picture at its natural size.
    QTest::newRow("room not known yet") << QSize(4000, 3000) << QSize() << QSize(4000, 3000);
    // 2 x 100/4000 would be 0.05, but a side never drops below one pixel.
    QTest::newRow("a sliver keeps a pixel") << QSize(4000, 2) << QSize(100, 100) << QSize(100, 1);
}

void TestScenarioLogic::large_pictures_fit_their_room() {
    QFETCH(QSize, natural);
    QFETCH(QSize, room);
    QFETCH(QSize, shown);
    QCOMPARE(fitted_size(natural, room), shown);
}

QTEST_GUILESS_MAIN(TestScenarioLogic)
#include "tst_scenario_logic.moc"
