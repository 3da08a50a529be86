/*
 * Drives the progress window over a throwaway history to check what it shows, saves, exports and
 * asks for. init writes five runs into a fresh store in a temporary folder and opens a
 * ProgressWindow on it for the General group's test 7. It also switches dialogs to scripted mode,
 * so each case queues its file and message answers in advance and afterwards counts what was shown
 * through Dialogs::shown_of. Cases work the window through its named child controls and read back
 * grid cells, chart series and emitted signals. Several cases push the figures onto workers with
 * set_background_from(1) and then wait for them with settle or QTRY; cleanup destroys the window
 * before the store it was built on.
 */
#include "platform/Dialogs.h"
#include "results/HistoryStore.h"
#include "results/ProgressWindow.h"
#include "support/DamagedHistory.h"

#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QRegularExpression>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace results;
using platform::Dialogs;

namespace {

// Builds one answer with its number left at 0 and a shortcut of "Ctrl+" plus the name's first
// letter, so "Buy" gets "Ctrl+B"; keep numbers the answers afterwards.
HistoryAnswer answer(int key, const QString& name, qint64 ms, int errors = 0,
                     const QString& details = {}) {
    return HistoryAnswer{0, key, name, "Ctrl+" + name.left(1), ms, errors, details};
}

// Writes one run of the given answers, dated days_ago before now, with test 7 named Orders and any
// other test Quotes. Both totals are the sum of the answer times, so answers of 2000 and 3000 ms
// give 5000, and both counts after the date are the number of answers. A failed write is recorded
// as a failure of the running case.
void keep(HistoryStore& history, const QString& group, int test, const QString& mode,
          double days_ago, std::optional<double> rating, const QList<HistoryAnswer>& answers) {
    qint64 total = 0;
    for (const HistoryAnswer& a : answers)
        total += a.time_ms;
    const int n = int(answers.size());
    // days_ago may be fractional: 0.5 becomes 43200 seconds back.
    HistoryRecord record{{group, test, test == 7 ? "Orders" : "Quotes", "Keyboard", mode, "Random",
                          QDateTime::currentDateTime().addSecs(-qint64(days_ago * 86400)), n, n, 0,
                          0, total, total, rating},
                         answers};
    // Answers are numbered from 1 in the order given.
    for (int i = 0; i < n; ++i)
        record.answers[i].number = i + 1;
    QVERIFY(history.write_run(record));
}

QString cell(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) ? grid->item(row, column)->text() : "<none>";
}

// Finds the series of that name and reads it as a line series; an unknown name gives no points.
QList<QPointF> points(QChartView* view, const QString& name) {
    for (QAbstractSeries* s : view->chart()->series())
        if (s->name() == name)
            return static_cast<QLineSeries*>(s)->points();
    return {};
}

// Each row becomes its cells joined by '|', and the list is sorted so that comparisons do not
// depend on the grid's current sort order.
QStringList rows(QTableWidget* grid) {
    QStringList result;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << cell(grid, r, c);
        result << cells.join('|');
    }
    result.sort();
    return result;
}

// Every worker done and its answer delivered, late or not.
void settle() {
    QThreadPool::globalInstance()->waitForDone();
    // A finished worker's result is only applied once the event loop runs, so waiting for the pool
    // alone would leave it undelivered.
    QCoreApplication::processEvents();
}

// Returns the values of the first bar set in bar order when the chart holds exactly one series,
// and an empty list otherwise, which is what a chart still waiting for its figures gives.
QList<qreal> bars(QChartView* view) {
    QList<qreal> values;
    const auto series = view->chart()->series();
    if (series.size() != 1)
        return values;
    const QBarSet* set = static_cast<QHorizontalBarSeries*>(series[0])->barSets().value(0);
    for (int i = 0; set && i < set->count(); ++i)
        values << set->at(i);
    return values;
}

} // namespace

// Each private slot is a Qt Test case, and init and cleanup run around every one, so each case
// starts from the same five runs and a freshly shown window.
class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void figures_of_the_selected_test();
    void filters_narrow_the_runs_data();
    void filters_narrow_the_runs();
    void no_runs_dates_the_axis_around_today();
    void runs_of_a_day_show_their_time_data();
    void runs_of_a_day_show_their_time();
    void questions_sort_by_the_clicked_column();
    void figures_are_read_only_and_tab_leaves_them();
    void charts_save_as_png();
    void export_writes_both_tables();
    void practice_asks_for_the_questions_due();
    void practice_of_a_long_history_is_found_away_data();
    void practice_of_a_long_history_is_found_away();
    void a_damaged_history_is_told_in_the_window();
    void a_history_damaged_deeper_in_is_said_data();
    void a_history_damaged_deeper_in_is_said();
    void long_history_figures_follow_the_run_chart();
    void a_newer_filter_supersedes_figures_on_the_way_data();
    void a_newer_filter_supersedes_figures_on_the_way();
    void closing_while_figures_are_on_the_way();
    void a_refresh_frees_the_charts_old_axes();
    void every_way_of_closing_announces_it_data();
    void every_way_of_closing_announces_it();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HistoryStore> m_history;
    std::unique_ptr<ProgressWindow> m_window;
    // Looks a control up by object name among the window's children; a missing one logs a warning
    // and yields null, so a renamed control fails where it is used.
    template <typename T> T* control(const char* name) {
        T* c = m_window->findChild<T*>(name);
        if (!c)
            qWarning("no control %s", name);
        return c;
    }
};

void TestProgress::init() {
    // Scripted dialogs return queued answers instead of opening, and clear drops the answers and
    // records left over from the previous case.
    Dialogs::set_scripted(true);
    Dialogs::clear();
    // A new temporary folder for each case keeps history files and exports from carrying over
    // between cases.
    m_dir = std::make_unique<QTemporaryDir>();
    m_history = std::make_unique<HistoryStore>(HistoryStore::file_in(m_dir->path() + "/"));
    QCOMPARE(m_history->open(), HistoryStore::State::Ready);
    // Orders: Buy always right, getting faster; Sell wrong in the latest run.
    keep(*m_history, "General", 7, "Practice", 20, 2.5,
         {answer(3, "Buy", 2000), answer(4, "Sell", 3000, 1, "Ctrl+N")});
    keep(*m_history, "General", 7, "Test", 5, 1.8,
         {answer(3, "Buy", 1000), answer(4, "Sell", 1500)});
    // This run has no rating and three answers; Cancel appears only here.
    keep(*m_history, "General", 7, "Practice", 1, std::nullopt,
         {answer(3, "Buy", 1000), answer(4, "Sell", 4000, 2, "Ctrl+N, Ctrl+M"),
          answer(5, "Cancel", 500, 1, "Ctrl+M")});
    // Quotes gets a single right answer from half a day ago, and Desk gets one Test run of its
    // own, so other tests and groups have something to switch to.
    keep(*m_history, "General", 8, "Practice", 0.5, 1.0, {answer(9, "Quote", 900)});
    keep(*m_history, "Desk", 7, "Test", 1, 1.0, {answer(3, "Hit", 700)});
    m_window = std::make_unique<ProgressWindow>(*m_history);
    // The group is given as "general" while the runs say "General";
    // practice_asks_for_the_questions_due still finds practice enabled for General.
    m_window->set_open_group("general");
    m_window->show_test("General", 7);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestProgress::cleanup() {
    // The window goes first because it was constructed on the store.
    m_window.reset();
    m_history.reset();
    Dialogs::set_scripted(false);
}

void TestProgress::figures_of_the_selected_test() {
    QCOMPARE(control<QComboBox>("cmbGroup")->currentText(), QString("General"));
    QCOMPARE(control<QComboBox>("cmbTest")->currentText(), QString("Orders"));
    auto* grid = control<QTableWidget>("grdQuestions");
    // Three questions come from the three Orders runs of General; the Desk run and the Quotes run
    // stay out.
    QCOMPARE(grid->rowCount(), 3);
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << cell(grid, r, c);
        rows << cells.join('|');
    }
    rows.sort();
    // Sell took 3, 1.5 and 4 s, a median of 3, and was wrong in two of three runs, 67%; Buy's 2, 1
    // and 1 s give a median of 1. The fourth column is blank for Cancel, which was never answered
    // right.
    QCOMPARE(rows, (QStringList{"Buy|3|1|1|0%|", "Cancel|1|0.5||100%|Ctrl+M",
                                "Sell|3|3|1.5|67%|Ctrl+N"}));
    // Rating and average time per run, oldest first; the failed run has no rating.
    auto* runs = control<QChartView>("chtRuns");
    QCOMPARE(points(runs, "Rating").size(), 2);
    QCOMPARE(points(runs, "Rating")[0].y(), 2.5);
    QCOMPARE(points(runs, "Rating")[1].y(), 1.8);
    // Averages are per answer in seconds: the oldest run's 5000 ms over two answers is 2.5, and
    // the newest run's 5500 ms over three answers is 5.5/3.
    const QList<QPointF> average = points(runs, "Average time");
    QCOMPARE(average.size(), 3);
    QCOMPARE(average[0].y(), 2.5);
    QCOMPARE(average[2].y(), 5.5 / 3);
    // Slowest by median, the slowest drawn last (on top).
    QCOMPARE(bars(control<QChartView>("chtSlowest")), (QList<qreal>{0.5, 1.0, 3.0}));
}

// Each row gives the group to pick, the mode and days combo indexes, and the expected runs and
// question rows. Mode index 1 keeps practice runs, 2 keeps test runs and 0 keeps both. Days index
// 0 keeps the last 7 days, dropping the 20-day-old run, 1 keeps 30 days, and 2 keeps the
// 20-day-old practice run as well.
void TestProgress::filters_narrow_the_runs_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("questions");
    QTest::newRow("test runs") << "General" << 2 << 2 << 1 << 2;
    QTest::newRow("practice runs") << "General" << 1 << 2 << 2 << 3;
    QTest::newRow("last 7 days") << "General" << 0 << 0 << 2 << 3;
    QTest::newRow("last 30 days") << "General" << 0 << 1 << 3 << 3;
    QTest::newRow("other group") << "Desk" << 0 << 2 << 1 << 1;
}

// Group, mode and days are set in that order, and both the run chart and the grid must reflect all
// three.
void TestProgress::filters_narrow_the_runs() {
    QFETCH(QString, group);
    QFETCH(int, mode);
    QFETCH(int, days);
    QFETCH(int, runs);
    QFETCH(int, questions);
    auto* cmbGroup = control<QComboBox>("cmbGroup");
    cmbGroup->setCurrentIndex(cmbGroup->findText(group));
    control<QComboBox>("cmbMode")->setCurrentIndex(mode);
    control<QComboBox>("cmbDays")->setCurrentIndex(days);
    // The average-time series has one point per remaining run, so its size counts the runs.
    QCOMPARE(points(control<QChartView>("chtRuns"), "Average time").size(), runs);
    QCOMPARE(control<QTableWidget>("grdQuestions")->rowCount(), questions);
}

// Desk has only a Test run, so practice mode leaves the chart without points; the date axis must
// still begin within the last 31 days and end no earlier than a minute ago.
void TestProgress::no_runs_dates_the_axis_around_today() {
    auto* cmbGroup = control<QComboBox>("cmbGroup");
    cmbGroup->setCurrentIndex(cmbGroup->findText("Desk"));
    control<QComboBox>("cmbMode")->setCurrentIndex(1);
    auto* chart = control<QChartView>("chtRuns")->chart();
    QCOMPARE(points(control<QChartView>("chtRuns"), "Average time").size(), 0);
    const auto axes = chart->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    const auto* axis = qobject_cast<QDateTimeAxis*>(axes[0]);
    QVERIFY(axis);
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(axis->min() > now.addDays(-31));
    QVERIFY(axis->max() >= now.addSecs(-60));
}

// The axis format depends on how far apart the runs are: General's runs, spread over weeks, show
// the date with the year, while Desk's single run shows the date and the time of day.
void TestProgress::runs_of_a_day_show_their_time_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("format");
    QTest::newRow("runs over weeks") << "General"
                                     << "d MMM yy";
    QTest::newRow("one run") << "Desk"
                             << "d MMM HH:mm";
}

void TestProgress::runs_of_a_day_show_their_time() {
    QFETCH(QString, group);
    QFETCH(QString, format);
    auto* cmbGroup = control<QComboBox>("cmbGroup");
    cmbGroup->setCurrentIndex(cmbGroup->findText(group));
    const auto axes = control<QChartView>("chtRuns")->chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    QCOMPARE(qobject_cast<QDateTimeAxis*>(axes[0])->format(), format);
    // Every date is shown whole, none cut short with an ellipsis.
    QApplication::processEvents();
    QStringList labels;
    // Axis labels are text items in the view's scene, read after processEvents has let the chart
    // lay them out.
    for (const QGraphicsItem* item : control<QChartView>("chtRuns")->scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            labels << text->toPlainText();
    // The first check makes sure date labels were found at all, so the ellipsis check cannot pass
    // on an empty list; on failure every label is printed.
    QVERIFY(labels.filter(QRegularExpression("\\d\\d \\w{3} ")).size() >= 2);
    QVERIFY2(labels.filter(QRegularExpression("\\.\\.\\.|\u2026")).isEmpty(),
             qPrintable(labels.join(" | ")));
}

// F2 would start editing an editable cell; the digits and Return go to whatever has focus, and the
// cell must keep its old text. Tab must then take focus out of the grid instead of moving to the
// next cell.
void TestProgress::figures_are_read_only_and_tab_leaves_them() {
    auto* grid = control<QTableWidget>("grdQuestions");
    const QString before = cell(grid, 0, 1);
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "99");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(cell(grid, 0, 1), before);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != grid);
}

void TestProgress::questions_sort_by_the_clicked_column() {
    auto* grid = control<QTableWidget>("grdQuestions");
    QHeaderView* header = grid->horizontalHeader();
    // Clicks 5 pixels into the column's header section, in viewport coordinates.
    const auto click_header = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    click_header(2); // median time
    QStringList order;
    for (int r = 0; r < 3; ++r)
        order << cell(grid, r, 0);
    const QStringList ascending{"Cancel", "Buy", "Sell"};
    const QStringList descending{"Sell", "Buy", "Cancel"};
    // The direction of the first click is not fixed, so either order by median is accepted: Cancel
    // 0.5, Buy 1 and Sell 3 seconds.
    QVERIFY2(order == ascending || order == descending, qPrintable(order.join(',')));
    click_header(2);
    QStringList reversed;
    for (int r = 0; r < 3; ++r)
        reversed << cell(grid, r, 0);
    // A second click on the same header must reverse whichever order the first click gave.
    QCOMPARE(reversed, order == ascending ? descending : ascending);
}

void TestProgress::charts_save_as_png() {
    const QString file = m_dir->path() + "/runs.png";
    Dialogs::answer_file(file);
    QTest::mouseClick(control<QPushButton>("btnSaveRuns"), Qt::LeftButton);
    QCOMPARE(Dialogs::shown_of("save").size(), 1);
    const QImage image(file, "PNG");
    QVERIFY(!image.isNull());
    // The saved image must match the size of a fresh grab of the chart view.
    QCOMPARE(image.size(), control<QChartView>("chtRuns")->grab().size());
    // Cancelled: nothing written.
    Dialogs::answer_file(QString());
    QTest::mouseClick(control<QPushButton>("btnSaveSlowest"), Qt::LeftButton);
    QCOMPARE(Dialogs::shown_of("save").size(), 2);
    // Counting every PNG in the folder catches a file written under any name, not just the one the
    // first save used.
    QCOMPARE(QDir(m_dir->path()).entryList({"*.png"}).size(), 1);
}

void TestProgress::export_writes_both_tables() {
    // The export dialog is answered with a folder, and the two CSV files are expected in it under
    // fixed names.
    Dialogs::answer_file(m_dir->path());
    QTest::mouseClick(control<QPushButton>("btnExport"), Qt::LeftButton);
    QFile runs(m_dir->path() + "/history-runs.csv"),
        answers(m_dir->path() + "/history-answers.csv");
    QVERIFY(runs.open(QIODevice::ReadOnly));
    QVERIFY(answers.open(QIODevice::ReadOnly));
    // Counts CRLF line ends: 6 is one more than the five runs of init, and 10 is one more than
    // their 2+2+3+1+1 = 9 answers.
    QCOMPARE(runs.readAll().count("\r\n"), 6);
    QCOMPARE(answers.readAll().count("\r\n"), 10);
    // A second export asks before replacing; No leaves the files alone.
    Dialogs::answer_file(m_dir->path());
    Dialogs::answer_message(platform::No);
    runs.close();
    // The runs file is emptied first, so a rewrite despite the No answer would show as a non-zero
    // size.
    QFile::resize(runs.fileName(), 0);
    QTest::mouseClick(control<QPushButton>("btnExport"), Qt::LeftButton);
    // Exactly one message is shown, the question about replacing the files.
    QCOMPARE(Dialogs::shown_of("message").size(), 1);
    QCOMPARE(QFileInfo(runs.fileName()).size(), 0);
}

void TestProgress::practice_asks_for_the_questions_due() {
    // The request travels as the signal's only argument and is read back as a PracticeRequest.
    QSignalSpy spy(m_window.get(), &ProgressWindow::practiceRequested);
    QTest::mouseClick(control<QPushButton>("btnPractice"), Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
    const auto request = spy[0][0].value<PracticeRequest>();
    QCOMPARE(request.group, QString("General"));
    QCOMPARE(request.test_key, 7);
    QCOMPARE(request.test_name, QString("Orders"));
    QCOMPARE(request.kind, QString("Keyboard"));
    // Sell and Cancel were wrong in the latest run; Buy was right and fast yesterday.
    QCOMPARE(request.question_keys, (QList<int>{4, 5}));
    // A test with nothing due (answered right and fast half a day ago) says so and asks
    // for nothing.
    auto* cmbTest = control<QComboBox>("cmbTest");
    cmbTest->setCurrentIndex(cmbTest->findText("Quotes"));
    QTest::mouseClick(control<QPushButton>("btnPractice"), Qt::LeftButton);
    // The spy stays at one: for Quotes the click asks for nothing and shows one message instead.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(Dialogs::shown_of("message").size(), 1);
    // Another group's questions are not at hand until that group is opened.
    auto* cmbGroup = control<QComboBox>("cmbGroup");
    cmbGroup->setCurrentIndex(cmbGroup->findText("Desk"));
    // Picking Desk in the group filter does not make it the open group; only set_open_group does,
    // and practice stays disabled until then.
    QVERIFY(!control<QPushButton>("btnPractice")->isEnabled());
    m_window->set_open_group("Desk");
    QVERIFY(control<QPushButton>("btnPractice")->isEnabled());
}

// Each row gives the test to pick, what happens while the questions due are being found, the keys
// the request must carry, and the number of messages expected. Empty keys with no message mean
// nothing may be asked for at all.
void TestProgress::practice_of_a_long_history_is_found_away_data() {
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QList<int>>("asked"); // question keys asked for; none when not asked
    QTest::addColumn<int>("messages");
    QTest::newRow("asked for") << "Orders"
                               << "" << QList<int>{4, 5} << 0;
    QTest::newRow("nothing due") << "Quotes"
                                 << "" << QList<int>{} << 1;
    QTest::newRow("filter changed") << "Orders"
                                    << "filter" << QList<int>{} << 0;
    QTest::newRow("closed") << "Orders"
                            << "close" << QList<int>{} << 0;
    QTest::newRow("window gone") << "Orders"
                                 << "gone" << QList<int>{} << 0;
}

// While the questions due are found the window goes on answering, and a practice is asked
// for only of the test and window it was asked in.
void TestProgress::practice_of_a_long_history_is_found_away() {
    QFETCH(QString, test);
    QFETCH(QString, meanwhile);
    QFETCH(QList<int>, asked);
    QFETCH(int, messages);
    // A threshold of 1 sends the search for questions due to a worker, so the click returns before
    // any request is made.
    m_window->set_background_from(1);
    auto* cmbTest = control<QComboBox>("cmbTest");
    cmbTest->setCurrentIndex(cmbTest->findText(test));
    auto* button = control<QPushButton>("btnPractice");
    QSignalSpy spy(m_window.get(), &ProgressWindow::practiceRequested);
    QTest::mouseClick(button, Qt::LeftButton);
    // While the search runs, the button is disabled and its text says what it is doing.
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QString("Finding what I miss…"));
    if (meanwhile == "filter")
        control<QComboBox>("cmbMode")->setCurrentIndex(1);
    else if (meanwhile == "close")
        QTest::mouseClick(control<QPushButton>("btnClose"), Qt::LeftButton);
    else if (meanwhile == "gone")
        m_window.reset();
    // When no outcome is expected there is nothing to wait for, so the case lets every worker
    // finish and deliver, then checks that no request came.
    if (asked.isEmpty() && messages == 0) {
        settle();
        QCOMPARE(spy.size(), 0);
    } else {
        // Waits until exactly one outcome, a request or a message, has arrived, then compares the
        // keys the request carried, or none when the outcome was a message.
        QTRY_COMPARE(spy.size() + Dialogs::shown_of("message").size(), 1);
        QCOMPARE(spy.isEmpty() ? QList<int>() : spy[0][0].value<PracticeRequest>().question_keys,
                 asked);
    }
    QCOMPARE(Dialogs::shown_of("message").size(), messages);
    // The button belonged to the destroyed window, so it must not be touched.
    if (meanwhile == "gone")
        return;
    // A closed window is shown again before its button is read; whichever way the search ended,
    // the button must be back to its normal state.
    if (meanwhile == "close")
        m_window->show_test("General", 7);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QString("Practice what I &miss"));
}

void TestProgress::a_damaged_history_is_told_in_the_window() {
    // Window before store, as in cleanup, and then the store's file is overwritten with bytes that
    // are not a history.
    m_window.reset();
    m_history.reset();
    QFile f(HistoryStore::file_in(m_dir->path() + "/"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a history");
    f.close();
    // The new store is not opened here; the window is shown on it as it is.
    m_history = std::make_unique<HistoryStore>(f.fileName());
    m_window = std::make_unique<ProgressWindow>(*m_history);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(control<QLabel>("lblStatus")->text().contains("damaged"));
    QCOMPARE(control<QTableWidget>("grdQuestions")->rowCount(), 0);
    QCOMPARE(m_history->take_notice(), QString());
}

void TestProgress::long_history_figures_follow_the_run_chart() {
    m_window->set_background_from(1);
    auto* grid = control<QTableWidget>("grdQuestions");
    control<QComboBox>("cmbMode")->setCurrentIndex(1); // practice runs
    QCOMPARE(points(control<QChartView>("chtRuns"), "Average time").size(), 2);
    // Until the worker answers, the grid holds a single "Loading…" row with no items in its other
    // cells, and the slowest chart has no bar values.
    QCOMPARE(rows(grid), QStringList{"Loading…|<none>|<none>|<none>|<none>|<none>"});
    QCOMPARE(bars(control<QChartView>("chtSlowest")), QList<qreal>());
    // Practice runs only: Buy's 2 and 1 s give a median of 1.5; Sell's 3 and 4 s give 3.5, and
    // Sell was wrong both times, 100%.
    QTRY_COMPARE(rows(grid), (QStringList{"Buy|2|1.5|1|0%|", "Cancel|1|0.5||100%|Ctrl+M",
                                          "Sell|2|3.5||100%|Ctrl+N"}));
    QCOMPARE(bars(control<QChartView>("chtSlowest")), (QList<qreal>{0.5, 1.5, 3.5}));
}

// Rows set the threshold for the second filter change: 1 sends it to a worker as well, and the
// largest qint64 has it worked out at once.
void TestProgress::a_newer_filter_supersedes_figures_on_the_way_data() {
    QTest::addColumn<qint64>("then_background_from");
    QTest::newRow("also worked out away") << qint64(1);
    QTest::newRow("worked out at once") << std::numeric_limits<qint64>::max();
}

void TestProgress::a_newer_filter_supersedes_figures_on_the_way() {
    QFETCH(qint64, then_background_from);
    auto* grid = control<QTableWidget>("grdQuestions");
    // Switching to test runs starts a worker whose figures for General are still on the way when
    // the group changes to Desk.
    m_window->set_background_from(1);
    control<QComboBox>("cmbMode")->setCurrentIndex(2); // test runs
    m_window->set_background_from(then_background_from);
    auto* cmbGroup = control<QComboBox>("cmbGroup");
    cmbGroup->setCurrentIndex(cmbGroup->findText("Desk"));
    QTRY_COMPARE(rows(grid), QStringList{"Hit|1|0.7|0.7|0%|"});
    // After every worker has finished and delivered, the grid must still show Desk's row, so the
    // older General result must not replace it.
    settle();
    QCOMPARE(rows(grid), QStringList{"Hit|1|0.7|0.7|0%|"});
}

void TestProgress::closing_while_figures_are_on_the_way() {
    m_window->set_background_from(1);
    auto* grid = control<QTableWidget>("grdQuestions");
    control<QComboBox>("cmbMode")->setCurrentIndex(2); // test runs
    QTest::mouseClick(control<QPushButton>("btnClose"), Qt::LeftButton);
    // Closing while the test-runs worker is busy; settle lets its result come back to the hidden
    // window.
    settle();
    // Shown again, it works them out afresh.
    m_window->show_test("General", 7);
    // Test runs only: Buy 1 s and Sell 1.5 s, both from the single run five days back.
    QTRY_COMPARE(rows(grid), (QStringList{"Buy|1|1|1|0%|", "Sell|1|1.5|1.5|0%|"}));
    // Gone before its worker finishes.
    control<QComboBox>("cmbMode")->setCurrentIndex(1);
    // The window is destroyed while a worker for practice runs is still busy, and settle then
    // delivers that worker's result after the window is gone.
    m_window.reset();
    settle();
}

void TestProgress::a_refresh_frees_the_charts_old_axes() {
    // Guarded pointers turn null when their axis is deleted, so they show whether the refresh
    // destroyed the axes it replaced.
    QList<QPointer<QAbstractAxis>> old;
    for (const char* name : {"chtRuns", "chtSlowest"})
        for (QAbstractAxis* axis : control<QChartView>(name)->chart()->axes())
            old << axis;
    // Two axes per chart.
    QCOMPARE(old.size(), 4);
    control<QComboBox>("cmbMode")->setCurrentIndex(1);
    for (const QPointer<QAbstractAxis>& axis : old)
        QVERIFY(axis.isNull());
}

void TestProgress::every_way_of_closing_announces_it_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Close") << "Close";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close box";
}

void TestProgress::every_way_of_closing_announces_it() {
    QFETCH(QString, how);
    // Each way of closing must hide the window and emit closed exactly once.
    QSignalSpy spy(m_window.get(), &ProgressWindow::closed);
    if (how == "Close")
        QTest::mouseClick(control<QPushButton>("btnClose"), Qt::LeftButton);
    else if (how == "Escape")
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
    else
        m_window->close();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(spy.size(), 1);
}

// Rows cross whether the figures are worked out on a worker with the answer given to the question
// about setting the file aside.
void TestProgress::a_history_damaged_deeper_in_is_said_data() {
    QTest::addColumn<bool>("away");
    QTest::addColumn<int>("answer");
    QTest::newRow("figures at once, kept") << false << int(platform::No);
    QTest::newRow("figures worked out away, kept") << true << int(platform::No);
    QTest::newRow("figures at once, set aside") << false << int(platform::Yes);
    QTest::newRow("figures worked out away, set aside") << true << int(platform::Yes);
}

// Damage that opening does not see: the window says the history could not be read rather
// than show part of it, and offers to set the file aside as opening would.
void TestProgress::a_history_damaged_deeper_in_is_said() {
    QFETCH(bool, away);
    QFETCH(int, answer);
    m_window.reset();
    m_history.reset();
    const QString file = HistoryStore::file_in(m_dir->path() + "/");
    QVERIFY(QFile::remove(file));
    QVERIFY(test_support::write_damaged_history(file));
    m_history = std::make_unique<HistoryStore>(file);
    m_window = std::make_unique<ProgressWindow>(*m_history);
    m_window->set_open_group("general");
    // 1 puts the figures on a worker, and the largest qint64 has them worked out at once.
    m_window->set_background_from(away ? 1 : std::numeric_limits<qint64>::max());
    // The answer is queued before show_test, so it is ready when the question appears.
    Dialogs::answer_message(answer);
    m_window->show_test("General", 7);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The question may only come once a worker has finished, hence the wait.
    QTRY_COMPARE(Dialogs::shown_of("message").size(), 1);
    const platform::ShownDialog asked = Dialogs::shown_of("message")[0];
    QCOMPARE(asked.caption, QString("Progress"));
    // This is the common start of the question and the status text; the cause after the
    // parenthesis is not checked.
    const QString unread = "The history file " + file + " could not be read: it is damaged (";
    QVERIFY2(asked.text.startsWith(unread), qPrintable(asked.text));
    QCOMPARE(asked.icon, platform::MsgIcon::Question);
    QCOMPARE(asked.buttons, platform::Yes | platform::No);
    auto* status = control<QLabel>("lblStatus");
    auto* grid = control<QTableWidget>("grdQuestions");
    // Files set aside appear in a History folder under the temporary folder with a
    // history-damaged- prefix.
    const QStringList aside = QDir(m_dir->path() + "/History").entryList({"history-damaged-*.db"});
    // After Yes, the window lists no test, and the status names the file the history was set aside
    // as.
    if (answer == platform::Yes) {
        QCOMPARE(aside.size(), 1);
        QVERIFY2(status->text().contains(aside[0]), qPrintable(status->text()));
        QCOMPARE(control<QComboBox>("cmbTest")->count(), 0);
        QCOMPARE(grid->rowCount(), 0);
        return;
    }
    QCOMPARE(aside.size(), 0);
    QVERIFY2(status->text().startsWith(unread), qPrintable(status->text()));
    QCOMPARE(grid->rowCount(), 0);
    // Said again for another filter, asked only once while the window is shown.
    status->clear();
    control<QComboBox>("cmbMode")->setCurrentIndex(1);
    QTRY_VERIFY(status->text().startsWith(unread));
    // The question is not repeated while the window stays shown.
    QCOMPARE(Dialogs::shown_of("message").size(), 1);
    // An export stops at the damage and leaves nothing.
    const QString folder = m_dir->path() + "/export";
    // A new, empty folder, so any file the export leaves behind shows up in the listing.
    QVERIFY(QDir().mkpath(folder));
    Dialogs::answer_file(folder);
    QTest::mouseClick(control<QPushButton>("btnExport"), Qt::LeftButton);
    // The failed export is reported in a second message that begins with the read error.
    QCOMPARE(Dialogs::shown_of("message").size(), 2);
    QVERIFY2(Dialogs::shown_of("message")[1].text.startsWith("The history could not be "
                                                             "exported:\n" +
                                                             unread),
             qPrintable(Dialogs::shown_of("message")[1].text));
    // Hidden entries are listed too, so not even a partial or temporary file may remain.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// Creates the application the widgets need and runs every case slot of TestProgress.
QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
