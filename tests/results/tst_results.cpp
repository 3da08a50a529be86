/*
 * Qt Test cases for the results code that needs no window: seconds and elapsed-time texts,
 * statistics computed from a result sheet and shown as text in a chosen locale, the HTML report
 * built from a template and compared line by line with stored pages, fitting of grid column
 * widths, pass-mark verdicts and CSV records made safe for spreadsheets. A helper builds a
 * ResultSheet the way a run fills one, from compact "seconds/errors" strings, so each data row can
 * state its answers inline. Another helper reads expected files from the report folder under
 * BREVIK_TEST_DATA. Most cases are data-driven: each _data slot declares columns and rows, and the
 * slot of the same name fetches one row at a time.
 */
#include "results/ColumnWidths.h"
#include "desk/DeskMarks.h"
#include "results/HistoryCsv.h"
#include "results/Numbers.h"
#include "results/ReportBuilder.h"
#include "results/Statistics.h"

#include <QFile>
#include <QTest>

using namespace results;

namespace {
// "time/errors" pairs, one per answered question.
ResultSheet sheet_of(const QStringList& answers, int question_count) {
    // Steps in the order a run takes them: begin the run with its title, set how many questions it
    // was meant to ask, then add each answer numbered from 1.
    ResultSheet sheet;
    sheet.sheet_begin_run("Key test \"T\" Results");
    // The statistics divide by this count, not by the answers given, so "cut off 6 of 20" reports
    // 6/20 30%.
    sheet.sheet_set_question_count(question_count);
    int n = 0;
    for (const QString& a : answers) {
        const QStringList parts = a.split('/');
        ++n;
        // "2.5/1" becomes 2500 ms with 1 error, best choice "Ctrl+B" and error detail "Ctrl+N"; an
        // error count of "0" leaves the detail empty. qRound64 keeps "1.453" at exactly 1453 ms,
        // where plain truncation of the double could give 1452.
        sheet.sheet_add_answer(n, {QString("Q%1").arg(n), qRound64(parts[0].toDouble() * 1000),
                                   parts[1].toInt(), "Ctrl+B", parts[1] == "0" ? "" : "Ctrl+N"});
    }
    return sheet;
}

// On a failed open, one marker line naming the file is returned, so the comparison fails and shows
// which file it could not read.
QStringList read_lines(const QString& name) {
    QFile f(qEnvironmentVariable("BREVIK_TEST_DATA") + "/report/" + name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {"<missing " + name + ">"};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // Drops the empty element a trailing newline leaves after split. The blessed pages are written
    // with one trailing newline, so both sides then compare equal.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Everything but the test name and the answers is fixed: 4 questions, 9200 ms elapsed, a set date,
// a C locale and a set logo path. The stored pages can therefore differ only in those two inputs.
ReportValues report_values(const QString& name, const QStringList& answers) {
    ReportValues v;
    const ResultSheet sheet = sheet_of(answers, 4);
    v.test_name = name;
    v.run_options = run_options_text("Test", false);
    v.date_time = "12/12/26 - 10:00:00 PM UTC";
    v.question_count = 4;
    v.elapsed_ms = 9200;
    v.stats = compute_statistics(sheet);
    v.locale = QLocale::c();
    v.rows = sheet.rows();
    v.logo_path = "/opt/brevik/Reports/logo.jpg";
    return v;
}
} // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void time_texts_data();
    void time_texts();
    void statistics_data();
    void statistics();
    void statistics_use_the_users_decimal_separator();
    void elapsed_texts_data();
    void elapsed_texts();
    void sheet_rows_follow_answers();
    void report_data();
    void report();
    void column_widths_data();
    void column_widths();
    void pass_mark_verdicts_data();
    void pass_mark_verdicts();
    void spreadsheet_csv_quotes_formulas();
};

void TestResults::time_texts_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("1453") << qint64(1453) << "1.453";
    // Trailing zeros are dropped: 800 ms is "0.8", and 2000 ms shows no decimal point at all.
    QTest::newRow("800") << qint64(800) << "0.8";
    QTest::newRow("2000") << qint64(2000) << "2";
    QTest::newRow("12") << qint64(12) << "0.012";
    // With the C locale no group separator appears, even in six-digit seconds.
    QTest::newRow("long") << qint64(123456789) << "123456.789";
}

void TestResults::time_texts() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(seconds_text(ms, QLocale::c()), text);
}

void TestResults::statistics_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("expected"); // answered, correct, average, per minute, rating,
                                               // best, worst, total, errors, most
    QTest::newRow("10 with 3 wrong")
        << QStringList{"2/0",   "2.5/0", "1.5/1", "3/0",   "2/0",
                       "2.5/2", "2/0",   "3/0",   "2.5/1", "2.5/0"}
        << 10
        << QStringList{"10", "7/10 70%", "2.35", "25.5", "4.36", "1.5", "3", "23.5", "4", "2"};
    // Half the answers are wrong here and the rating is still a number; the next row, with a
    // quarter correct, expects "Failed".
    QTest::newRow("4 with 2 wrong")
        << QStringList{"1/1", "1/0", "1/2", "1/0"} << 4
        << QStringList{"4", "2/4 50%", "1.00", "60.0", "3.00", "1", "1", "4", "3", "2"};
    QTest::newRow("4 with 3 wrong")
        << QStringList{"1/1", "1/1", "1/2", "1/0"} << 4
        << QStringList{"4", "1/4 25%", "1.00", "60.0", "Failed", "1", "1", "4", "4", "2"};
    // With no errors the expected rating is nine tenths of the average: 2.00 gives 1.80. The same
    // holds for the 1.00 average in the cut-off row and for the slow row.
    QTest::newRow("5 all correct")
        << QStringList{"1.5/0", "2.5/0", "2/0", "2/0", "2/0"} << 5
        << QStringList{"5", "5/5 100%", "2.00", "30.0", "1.80", "1.5", "2.5", "10", "0", "0"};
    QTest::newRow("all wrong") << QStringList{"1/1", "2/3"} << 2
                               << QStringList{"2", "0/2 0%", "1.50", "40.0", "Failed",
                                              "1", "2",      "3",    "4",    "3"};
    QTest::newRow("cut off 6 of 20")
        << QStringList{"1/0", "1/0", "1/0", "1/0", "1/0", "1/0"} << 20
        << QStringList{"6", "6/20 30%", "1.00", "60.0", "0.90", "1", "1", "6", "0", "0"};
    // 60 s over a 12000 s average is 0.005 per minute, which rounds to "0.0".
    QTest::newRow("very slow") << QStringList{"12000/0"} << 1
                               << QStringList{"1",     "1/1 100%", "12000.00", "0.0", "10800.00",
                                              "10000", "12000",    "12000",    "0",   "0"};
    // An empty sheet yields zeros everywhere and "Failed", with the question count still used as
    // the denominator.
    QTest::newRow("no answer") << QStringList{} << 10
                               << QStringList{"0", "0/10 0%", "0.00", "0.0", "Failed",
                                              "0", "0",       "0",    "0",   "0"};
}

void TestResults::statistics() {
    QFETCH(QStringList, answers);
    QFETCH(int, count);
    QFETCH(QStringList, expected);
    const StatisticsText s =
        statistics_text(compute_statistics(sheet_of(answers, count)), QLocale::c());
    // Comparing the ten texts as one list makes a failure print every field in the order of the
    // expected column.
    QCOMPARE((QStringList{s.answered, s.correct, s.average, s.per_minute, s.rating, s.best, s.worst,
                          s.total, s.errors, s.most}),
             expected);
}

void TestResults::statistics_use_the_users_decimal_separator() {
    QLocale german(QLocale::German, QLocale::Germany);
    // OmitGroupSeparator keeps German numbers from gaining a thousands dot, so only the decimal
    // comma differs from the C locale.
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    const StatisticsText s =
        statistics_text(compute_statistics(sheet_of({"1.5/0", "3.2/0"}, 2)), german);
    // 1.5 + 3.2 = 4.7 and the average is 2.35. Nine tenths of 2.35 is 2.115, shown as "2,12".
    QCOMPARE(s.total, QString("4,7"));
    QCOMPARE(s.average, QString("2,35"));
    QCOMPARE(s.rating, QString("2,12"));
    QCOMPARE(seconds_text(1453, german), QString("1,453"));
    // A key test shows hundredths, so 1503 ms rounds to "1,50".
    QCOMPARE(elapsed_text(1503, TestKind::Key, german), QString("1,50"));
}

// The sheet keeps the elapsed time to the millisecond; a key test shows hundredths, a
// scenario test tenths.
void TestResults::elapsed_texts_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("key_test");
    QTest::addColumn<QString>("text");
    QTest::newRow("key test") << qint64(83406) << true << "83.41";
    // 1505 ms is exactly halfway between 1.50 and 1.51, and the expected text rounds it up.
    QTest::newRow("key test, half up") << qint64(1505) << true << "1.51";
    QTest::newRow("key test, the whole limit") << qint64(10000) << true << "10.00";
    QTest::newRow("scenario test") << qint64(3749) << false << "3.7";
    // 3750 ms sits halfway between tenths and rounds up to 3.8, while 3749 ms stays at 3.7.
    QTest::newRow("scenario test, half up") << qint64(3750) << false << "3.8";
}

void TestResults::elapsed_texts() {
    QFETCH(qint64, ms);
    QFETCH(bool, key_test);
    QFETCH(QString, text);
    QCOMPARE(elapsed_text(ms, key_test ? TestKind::Key : TestKind::Scenario, QLocale::c()), text);
}

void TestResults::sheet_rows_follow_answers() {
    ResultSheet sheet = sheet_of({"1/0", "2/0", "3/1"}, 3);
    QCOMPARE(sheet.rows().size(), 3);
    // Beginning a run clears the rows, whatever the previous run left behind.
    sheet.sheet_begin_run("next");
    QCOMPARE(sheet.rows().size(), 0); // nothing left over from the run before
    sheet.sheet_add_answer(1, {"A", 1000, 0, "x", ""});
    sheet.sheet_add_answer(2, {"B", 1000, 0, "x", ""});
    // Answers are numbered from 1, yet rows() is indexed from 0, so index 1 holds the second
    // answer.
    QCOMPARE(sheet.rows()[1].question, QString("B"));
    QCOMPARE(ResultSheet::key_test_title("Basic keys"), QString("Key test \"Basic keys\" Results"));
    QCOMPARE(run_options_text("Practice", true), QString("Practice run in \"As Defined\" order"));
}

void TestResults::report_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("errors_only");
    QTest::addColumn<QString>("expected");
    QTest::newRow("errors only, none") << "Basic keys" << QStringList{"1/0", "2/0", "1.5/0", "1/0"}
                                       << true << "errors_only_none.htm";
    QTest::newRow("errors only, 2 and 4")
        << "Basic keys" << QStringList{"1/0", "2/1", "1.5/0", "1/3"} << true
        << "errors_only_two.htm";
    // The name holds "<" and "&", which the page must carry escaped.
    QTest::newRow("every row, escaped name")
        << "Price < 10 & rising" << QStringList{"1/1", "2/1", "1.5/0", "1/0"} << false
        << "all_rows_escaped.htm";
}

void TestResults::report() {
    QFETCH(QString, name);
    QFETCH(QStringList, answers);
    QFETCH(bool, errors_only);
    QFETCH(QString, expected);
    const QStringList lines =
        build_report(read_lines("template.htm"), report_values(name, answers), errors_only);
    // With BREVIK_BLESS set, the produced page overwrites the expected file before the compare, so
    // that compare passes. The written form, joined with one trailing newline, is exactly what
    // read_lines turns back into the same list.
    if (qEnvironmentVariableIsSet("BREVIK_BLESS")) { // regenerates the expected page, for review
        QFile out(qEnvironmentVariable("BREVIK_TEST_DATA") + "/report/" + expected);
        out.open(QIODevice::WriteOnly);
        out.write((lines.join('\n') + '\n').toUtf8());
    }
    QCOMPARE(lines, read_lines(expected));
}

void TestResults::column_widths_data() {
    QTest::addColumn<QList<int>>("wanted");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("widths");
    // Question, Time, Errors, Best Choice; the last column needs at least 100.
    QTest::newRow("all fit") << QList<int>{300, 50, 40, 200} << 800 << QList<int>{300, 50, 40, 200};
    QTest::newRow("exactly fit") << QList<int>{300, 50, 40, 200} << 690
                                 << QList<int>{300, 50, 40, 200};
    // 500 + 50 + 40 + 200 = 790 is 200 over the 590 allowed, and the whole cut falls on the widest
    // column: 500 becomes 300.
    QTest::newRow("widest cut first")
        << QList<int>{500, 50, 40, 200} << 690 << QList<int>{300, 50, 40, 200};
    // Both long columns are trimmed to the same 250, which brings the sum back to 590.
    QTest::newRow("two long texts share the cut")
        << QList<int>{500, 50, 40, 400} << 690 << QList<int>{250, 50, 40, 250};
    // 400 − 100 leaves 300; the narrow 50 and 40 stay whole, and the remaining 210 is split as 105
    // and 105.
    QTest::newRow("narrow columns kept")
        << QList<int>{900, 50, 40, 900} << 400 << QList<int>{105, 50, 40, 105};
    // 80 is below the 100 the last column needs, so every width becomes 0.
    QTest::newRow("no room") << QList<int>{300, 50, 40, 200} << 80 << QList<int>{0, 0, 0, 0};
}

void TestResults::column_widths() {
    QFETCH(QList<int>, wanted);
    QFETCH(int, available);
    QFETCH(QList<int>, widths);
    QCOMPARE(fit_column_widths(wanted, available, 100), widths);
}

void TestResults::pass_mark_verdicts_data() {
    QTest::addColumn<int>("runs");
    QTest::addColumn<double>("rating"); // negative: the last run failed
    QTest::addColumn<double>("error_rate");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("verdict");
    const auto row = [](const char* name, int runs, double rating, double errors, bool marked,
                        desk::Verdict v) {
        QTest::newRow(name) << runs << rating << errors << marked << int(v);
    };
    using desk::Verdict;
    // A rating of exactly 900 and an error rate of exactly 0.2 pass, so both bounds of the mark
    // are inclusive.
    row("both at the mark pass", 3, 900, 0.2, true, Verdict::Pass);
    row("a slower rating fails", 3, 900.01, 0.2, true, Verdict::Fail);
    row("more errors fail", 3, 500, 0.21, true, Verdict::Fail);
    // A negative rating stands for a failed last run and leaves last_rating unset in the test
    // body.
    row("a failed last run fails", 3, -1, 0, true, Verdict::Fail);
    row("no mark", 3, 500, 0, false, Verdict::NoMark);
    // With zero runs the verdict is NoRuns even though a mark is given.
    row("no runs, marked or not", 0, 0, 0, true, Verdict::NoRuns);
}

// The mark asks for a rating of at most 900 and at most a fifth of the answers wrong.
void TestResults::pass_mark_verdicts() {
    QFETCH(int, runs);
    QFETCH(double, rating);
    QFETCH(double, error_rate);
    QFETCH(bool, marked);
    QFETCH(int, verdict);
    desk::TestFigures f;
    f.runs = runs;
    // Only a non-negative rating is stored; otherwise last_rating stays at its default.
    if (rating >= 0)
        f.last_rating = rating;
    f.error_rate = error_rate;
    const std::optional<desk::PassMark> mark =
        marked ? std::optional(desk::PassMark{"General", 1, 900, 0.2}) : std::nullopt;
    QCOMPARE(int(desk::verdict_of(f, mark)), verdict);
}

void TestResults::spreadsheet_csv_quotes_formulas() {
    // Fields starting with "=", "+", "-" or "@" are quoted, while "a=b" is not because "=" is not
    // its first character. The empty field stays empty, the field with a comma and quotes is
    // quoted with doubled quotes, and the record ends in CRLF.
    QCOMPARE(results::spreadsheet_csv_record({"=SUM(A1)", "+1", "-2", "@x", "a=b", "", "x,\"y\""}),
             QByteArray("\"=SUM(A1)\",\"+1\",\"-2\",\"@x\",a=b,,\"x,\"\"y\"\"\"\r\n"));
    // A field the plain record quotes already is quoted once.
    QCOMPARE(results::spreadsheet_csv_record({"=a,b"}), QByteArray("\"=a,b\"\r\n"));
}

// GUI-less main: these cases create no widgets.
QTEST_GUILESS_MAIN(TestResults)
#include "tst_results.moc"
