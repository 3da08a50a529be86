/*
 * Builds the progress dialog and keeps its charts, question table and practice button in step with
 * the four filter combos. Each combo change reaches refresh(), which reads the filtered runs at
 * once for the run chart. The question figures are worked out at once for small histories, or
 * handed to the loader for large ones; the loader's signals come back to show_figures() or
 * tell_unreadable(). fill_groups() must run before fill_tests(), because the tests are picked from
 * m_tests by the current group, and m_filling keeps the combos' own change signals from refreshing
 * while they are refilled. A practice works out what is due over the test's whole history, either
 * at once or on m_due_work, and ends in practiceRequested; finishing the dialog cancels both
 * background jobs.
 */
#include "results/ProgressWindow.h"

#include "platform/Dialogs.h"
#include "platform/LatestWork.h"
#include "platform/ProgramModule.h"
#include "platform/Widgets.h"
#include "results/HistoryStore.h"
#include "results/Numbers.h"
#include "results/ProgressCharts.h"
#include "results/QuestionFiguresLoader.h"
#include "results/ReviewSchedule.h"
#include "results/RunFilterCombos.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace results;
using platform::Dialogs;

namespace {

// A cell that sorts by the number behind its text.
class NumberItem : public QTableWidgetItem {
public:
    // The sort value sits in Qt::UserRole, and operator< compares only that, so "12.5 s" sorts
    // after "9.0 s" as a number rather than before it as text.
    NumberItem(const QString& text, double sort_value) : QTableWidgetItem(text) {
        setData(Qt::UserRole, sort_value);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// Clearing ItemIsEditable keeps the grid read-only while its cells stay selectable.
QTableWidgetItem* text_item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem* number_item(const QString& text, double value) {
    auto* item = new NumberItem(text, value);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Stands in for the charts when their module cannot be loaded: the rest of the window works.
class MissingCharts final : public ProgressCharts {
public:
    // Both labels are children of the window, so Qt deletes them with it; the MissingCharts object
    // itself is owned by m_charts.
    MissingCharts(QWidget* window, const QString& error)
        : m_runs(placeholder(window, error)), m_slowest(placeholder(window, error)) {}
    QWidget* runs_view() override { return m_runs; }
    QWidget* slowest_view() override { return m_slowest; }
    void show_runs(const QList<RunPoint>&) override {}
    void show_slowest(const QList<SlowBar>&) override {}

private:
    static QLabel* placeholder(QWidget* window, const QString& error) {
        auto* label = new QLabel(QStringLiteral("The charts cannot be shown: ") + error, window);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    QLabel* m_runs;
    QLabel* m_slowest;
};

// When the module's factory cannot be resolved, placeholders carrying module.error() take the
// charts' place. Otherwise the pointer the factory returns is wrapped in a unique_ptr, so the
// window owns it.
std::unique_ptr<ProgressCharts> make_charts(QWidget* window) {
    platform::ProgramModule module(QStringLiteral("brevik_charts"));
    const auto make = module.resolve_as<MakeProgressCharts>("brevik_make_progress_charts");
    if (!make)
        return std::make_unique<MissingCharts>(window, module.error());
    return std::unique_ptr<ProgressCharts>(make(window));
}

// For example, 1500 ms gives 1.5 seconds for a chart bar.
double seconds(qint64 ms) {
    return double(ms) / 1000.0;
}

} // namespace

ProgressWindow::ProgressWindow(HistoryStore& history, QWidget* parent)
    : QDialog(parent), m_history(history), m_loader(new QuestionFiguresLoader(this)),
      m_due_work(new platform::LatestWork(this)) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    resize(960, 720);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    cmbGroup = make_combo(this, "cmbGroup", {});
    cmbTest = make_combo(this, "cmbTest", {});
    cmbMode = make_mode_combo(this);
    cmbDays = make_days_combo(this);
    cmbTest->setMinimumContentsLength(24);
    for (auto [caption, combo] : {std::pair{"Group:", cmbGroup}, std::pair{"Test:", cmbTest},
                                  std::pair{"Runs:", cmbMode}, std::pair{"Period:", cmbDays}}) {
        filters->addWidget(new QLabel(QLatin1String(caption), this));
        filters->addWidget(combo);
    }
    filters->addStretch();
    layout->addLayout(filters);

    // The charts must exist before the grid below asks them for their views.
    m_charts = make_charts(this);
    btnSaveRuns = platform::make_button(this, "btnSaveRuns", QStringLiteral("Save chart..."),
                                        QStringLiteral("Save this chart as a PNG picture"));
    btnSaveSlowest = platform::make_button(this, "btnSaveSlowest", QStringLiteral("Save chart..."),
                                           QStringLiteral("Save this chart as a PNG picture"));
    grdQuestions = platform::make_row_grid(
        this, "grdQuestions",
        QStringLiteral("The figures of each question of this test. Click a heading to sort."));
    grdQuestions->setColumnCount(6);
    grdQuestions->setHorizontalHeaderLabels(
        {QStringLiteral("Question"), QStringLiteral("Answers"), QStringLiteral("Median Time"),
         QStringLiteral("Best Time"), QStringLiteral("Error Rate"),
         QStringLiteral("Most Frequent Wrong")});
    grdQuestions->horizontalHeader()->setStretchLastSection(true);
    grdQuestions->setSortingEnabled(true);
    grdQuestions->sortByColumn(2, Qt::DescendingOrder); // the slowest first

    auto* charts = new QGridLayout;
    charts->addWidget(m_charts->runs_view(), 0, 0);
    charts->addWidget(btnSaveRuns, 1, 0, Qt::AlignRight);
    charts->addWidget(m_charts->slowest_view(), 0, 1);
    charts->addWidget(btnSaveSlowest, 1, 1, Qt::AlignRight);
    // The stretch factors 3 and 2 give the charts three fifths of any spare height and the table
    // two fifths.
    layout->addLayout(charts, 3);
    layout->addWidget(grdQuestions, 2);

    auto* buttons = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    btnPractice =
        platform::make_button(this, "btnPractice", QStringLiteral("Practice what I &miss"));
    btnExport = platform::make_button(this, "btnExport", QStringLiteral("&Export CSV..."),
                                      QStringLiteral("Write the whole history to CSV files"));
    btnClose = platform::make_button(this, "btnClose", QStringLiteral("&Close"),
                                     QStringLiteral("Close the progress window"));
    buttons->addWidget(lblStatus, 1);
    for (QPushButton* b : {btnPractice, btnExport, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // A group change refills the tests first, so that filter() reads a test of the new group.
    // During a programmatic refill m_filling is set, and the caller refreshes once on its own.
    connect(cmbGroup, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) {
            fill_tests();
            refresh();
        }
    });
    for (QComboBox* combo : {cmbTest, cmbMode, cmbDays})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                refresh();
        });
    connect(btnSaveRuns, &QPushButton::clicked, this,
            [this] { save_chart(m_charts->runs_view(), QStringLiteral("progress.png")); });
    connect(btnSaveSlowest, &QPushButton::clicked, this,
            [this] { save_chart(m_charts->slowest_view(), QStringLiteral("slowest.png")); });
    connect(btnPractice, &QPushButton::clicked, this, &ProgressWindow::btnPracticeClick);
    connect(btnExport, &QPushButton::clicked, this, &ProgressWindow::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_loader, &QuestionFiguresLoader::loaded, this, &ProgressWindow::show_figures);
    // The empty list clears the table and the slowest chart, so figures of an earlier filter do
    // not stay beside the error text.
    connect(m_loader, &QuestionFiguresLoader::failed, this, [this](const ReadFailure& failure) {
        show_figures({});
        tell_unreadable(failure);
    });
    // Showing again works the figures out afresh.
    connect(this, &QDialog::finished, m_loader, &QuestionFiguresLoader::cancel);
    // A practice asked for before closing is not started after it.
    connect(this, &QDialog::finished, m_due_work, &platform::LatestWork::cancel);
    // Escape rejects without a close event; the close box and Close reject too.
    connect(this, &QDialog::finished, this, &ProgressWindow::closed);
}

ProgressWindow::~ProgressWindow() = default;

// show() sends no show event to a window that is already visible, so the wanted test is applied
// here in that case. A hidden window applies it in showEvent, which reads m_wanted_group and
// m_wanted_test through fill_groups().
void ProgressWindow::show_test(const QString& group, int test_key) {
    m_wanted_group = group;
    m_wanted_test = test_key;
    if (isVisible()) {
        fill_groups();
        refresh();
    }
    show();
    raise();
    activateWindow();
}

// Spontaneous show events, such as restoring from minimized, reload nothing. Only a real show
// reopens the history, allows the new-history offer once more, and refills everything.
void ProgressWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_history.open();
    m_offered_new_history = false;
    show_notice();
    fill_groups();
    refresh();
}

// An empty notice leaves the current status text in place.
void ProgressWindow::show_notice() {
    const QString notice = m_history.take_notice();
    if (!notice.isEmpty())
        lblStatus->setText(notice);
}

// The wanted group wins over the current choice. Groups are kept once each, ignoring case, in the
// spelling first met, and MatchFixedString matches case-insensitively, so "math" finds "Math".
// Clearing m_wanted_group lets later refills keep the user's own choice.
void ProgressWindow::fill_groups() {
    const QString current = m_wanted_group.isEmpty() ? cmbGroup->currentText() : m_wanted_group;
    m_filling = true;
    cmbGroup->clear();
    m_tests = m_history.tests();
    QStringList groups;
    for (const HistoryTest& t : m_tests)
        if (!groups.contains(t.group, Qt::CaseInsensitive))
            groups << t.group;
    cmbGroup->addItems(groups);
    const int at = cmbGroup->findText(current, Qt::MatchFixedString);
    cmbGroup->setCurrentIndex(at >= 0 ? at : 0);
    m_wanted_group.clear();
    m_filling = false;
    fill_tests();
}

// A key of 0 means no test is wanted, so the test currently chosen is kept if the new group has
// it; otherwise the first test is chosen.
void ProgressWindow::fill_tests() {
    const int current = m_wanted_test ? m_wanted_test : cmbTest->currentData().toInt();
    m_filling = true;
    cmbTest->clear();
    for (const HistoryTest& t : m_tests)
        if (t.group.compare(cmbGroup->currentText(), Qt::CaseInsensitive) == 0)
            cmbTest->addItem(t.kind == QLatin1String("Scenario")
                                 ? t.test_name + QStringLiteral(" (scenario)")
                                 : t.test_name,
                             t.test_key);
    const int at = cmbTest->findData(current);
    cmbTest->setCurrentIndex(at >= 0 ? at : 0);
    m_wanted_test = 0;
    m_filling = false;
}

// The time is taken once here, so that every read and due calculation made from this filter uses
// the same moment.
HistoryFilter ProgressWindow::filter() const {
    return HistoryFilter{cmbGroup->currentText(), cmbTest->currentData().toInt(),
                         cmbMode->currentData().toString(), cmbDays->currentData().toInt(),
                         QDateTime::currentDateTime()};
}

// The run chart needs only the runs, so it never waits for the figures of their answers.
void ProgressWindow::refresh() {
    // The runs are read at once. Their answer counts decide how the figures are found: with the
    // default threshold of 20000, runs of 12000 answers in total are computed here, while 25000
    // show "Loading…" and go to the loader.
    const HistoryFilter f = filter();
    const QList<RunPoint> runs = m_history.runs(f);
    m_charts->show_runs(runs);
    // The questions due for another test or filter are not what was asked for.
    m_due_work->cancel();
    enable_practice();
    qint64 answers = 0;
    for (const RunPoint& r : runs)
        answers += r.answered;
    if (answers < m_background_from) {
        // Cancelling first keeps an older background result from later overwriting the figures
        // shown here.
        m_loader->cancel();
        show_figures(m_history.question_figures(f));
    } else {
        show_loading();
        m_loader->load(m_history.file(), f);
    }
    // Checked after this refresh's reads, so that a failure among them is reported in the status
    // line.
    if (const ReadFailure failure = m_history.take_read_failure())
        tell_unreadable(failure);
}

// What cannot be read is said, never shown as an empty or partial history. A damaged file
// may be set aside for a new history, as opening does with one found damaged; asked once
// each time the window is shown, once it is on the screen to be asked over.
void ProgressWindow::tell_unreadable(const ReadFailure& failure) {
    // std::exchange returns the old flag and sets it, so only the first damaged failure of a
    // showing is offered. singleShot(0) asks once control is back in the event loop, after the
    // current refresh has finished.
    lblStatus->setText(failure.text);
    if (failure.damaged && !std::exchange(m_offered_new_history, true))
        QTimer::singleShot(0, this, [this, failure] { offer_new_history(failure); });
}

void ProgressWindow::offer_new_history(const ReadFailure& failure) {
    // The window may have closed before the deferred call ran; then nothing is asked.
    if (!isVisible() ||
        Dialogs::message(this, QStringLiteral("Progress"),
                         failure.text + QStringLiteral("\n\nSet the damaged history aside and "
                                                       "start a new one? The damaged file is "
                                                       "kept beside it."),
                         platform::MsgIcon::Question,
                         platform::Yes | platform::No) != platform::Yes)
        return;
    // Both background jobs are dropped before the file is replaced, so results read from the
    // damaged history cannot arrive afterwards.
    m_loader->cancel();
    m_due_work->cancel();
    m_history.start_anew();
    show_notice();
    fill_groups();
    refresh();
}

void ProgressWindow::show_figures(const QList<QuestionFigures>& figures) {
    fill_question_table(figures);
    fill_slowest_chart(figures);
}

// Setting the row count to 0 and then 1 drops every old row. The single unselectable cell spans
// all six columns, and sorting stays off until fill_question_table turns it back on.
void ProgressWindow::show_loading() {
    grdQuestions->setSortingEnabled(false);
    grdQuestions->clearSpans();
    grdQuestions->setRowCount(0);
    grdQuestions->setRowCount(1);
    auto* item = new QTableWidgetItem(QStringLiteral("Loading…"));
    item->setFlags(Qt::NoItemFlags);
    grdQuestions->setItem(0, 0, item);
    grdQuestions->setSpan(0, 0, 1, grdQuestions->columnCount());
    fill_slowest_chart({});
}

// Changing the open group drops a pending due search, because its result would ask questions of a
// group that is no longer open.
void ProgressWindow::set_open_group(const QString& group) {
    // A practice of questions no longer at hand is not started.
    if (group.compare(m_open_group, Qt::CaseInsensitive) != 0)
        m_due_work->cancel();
    m_open_group = group;
    enable_practice();
}

void ProgressWindow::offer_practice(bool offer) {
    m_practice_offered = offer;
    btnPractice->setVisible(offer);
    enable_practice();
}

// A practice asks the open group's questions, which are the only ones at hand; while the
// questions due are being found the button says so.
void ProgressWindow::enable_practice() {
    // The button is enabled only when practice is offered, the group has tests, the chosen group
    // is the open one (ignoring case) and no due search is running.
    const bool open_group = cmbGroup->currentText().compare(m_open_group, Qt::CaseInsensitive) == 0;
    const bool finding = m_due_work->busy();
    btnPractice->setEnabled(m_practice_offered && cmbTest->count() > 0 && open_group && !finding);
    btnPractice->setText(finding ? QStringLiteral("Finding what I miss…")
                                 : QStringLiteral("Practice what I &miss"));
    btnPractice->setToolTip(
        open_group ? QStringLiteral("Practise the questions of this test that are due again")
                   : QStringLiteral("Open the group ") + cmbGroup->currentText() +
                         QStringLiteral(" to practise its questions"));
}

// Sorting is off while filling, because with sorting on Qt moves a row as soon as one of its
// sorted cells is set, which scatters the later cells of that row.
void ProgressWindow::fill_question_table(const QList<QuestionFigures>& figures) {
    const QLocale locale = number_locale();
    grdQuestions->setSortingEnabled(false);
    grdQuestions->clearSpans();
    grdQuestions->setRowCount(int(figures.size()));
    for (int r = 0; r < figures.size(); ++r) {
        const QuestionFigures& f = figures[r];
        grdQuestions->setItem(r, 0, text_item(f.name));
        grdQuestions->setItem(r, 1, number_item(QString::number(f.answers), f.answers));
        grdQuestions->setItem(r, 2,
                              number_item(seconds_text(f.median_ms, locale), double(f.median_ms)));
        // A question with no error-free answer gets an empty cell with a sort value of 1e18, so it
        // comes after every real time in ascending order.
        grdQuestions->setItem(
            r, 3,
            f.best_ms ? number_item(seconds_text(*f.best_ms, locale), double(*f.best_ms))
                      : number_item(QString(), 1e18));
        // For example, an error rate of 0.234 shows as "23%" and sorts by 0.234.
        grdQuestions->setItem(
            r, 4,
            number_item(QString::number(qRound(f.error_rate * 100)) + QLatin1Char('%'),
                        f.error_rate));
        grdQuestions->setItem(r, 5, text_item(f.most_frequent_wrong));
    }
    grdQuestions->setSortingEnabled(true);
}

// For example, medians of 9000, 7000 and 5000 ms come back slowest first and are passed on as bars
// of 5, 7 and 9 seconds.
void ProgressWindow::fill_slowest_chart(const QList<QuestionFigures>& figures) {
    const QList<QuestionFigures> slowest = slowest_questions(figures, 10);
    QList<SlowBar> bars;
    // Bars are drawn from the bottom up: the slowest goes last, on top.
    for (auto it = slowest.crbegin(); it != slowest.crend(); ++it)
        bars << SlowBar{it->name, seconds(it->median_ms)};
    m_charts->show_slowest(bars);
}

// The file name is offered in the home folder, and an empty path means the dialog was cancelled.
// grab() renders the view as it stands on screen.
void ProgressWindow::save_chart(QWidget* view, const QString& name) {
    const QString path =
        Dialogs::save_file(this, QStringLiteral("Save Chart"), QDir::home().filePath(name),
                           QStringLiteral("PNG pictures (*.png)"));
    if (path.isEmpty())
        return;
    if (view->grab().save(path, "PNG"))
        lblStatus->setText(QStringLiteral("Chart saved as ") + path);
    else
        Dialogs::message(this, QStringLiteral("Save Chart"),
                         QStringLiteral("The chart could not be saved as ") + path,
                         platform::MsgIcon::Error, platform::Ok);
}

// The whole history of the test decides what is due, whatever the filter shows.
void ProgressWindow::btnPracticeClick() {
    // With the mode and the period cleared, the same answer threshold as in refresh() decides
    // between working things out here and in the background.
    HistoryFilter whole = filter();
    whole.mode.clear();
    whole.days = 0;
    if (m_history.answer_count(whole) < m_background_from) {
        const QList<Review> due = due_reviews(m_history.keyed_histories(whole), whole.now);
        if (const ReadFailure failure = m_history.take_read_failure())
            return tell_unreadable(failure);
        request_practice(whole, due);
        return;
    }
    // The work captures only the file name and the filter, by value, and touches no window state.
    // Its result handler first restores the button, then reports a failure or asks for the
    // practice.
    m_due_work->start(
        [file = m_history.file(), whole](const platform::LatestWork::Stopped& stopped) {
            ReadFailure failure;
            const QList<QuestionHistory> histories =
                HistoryStore::read_keyed_histories(file, whole, stopped, &failure);
            return std::pair(due_reviews(histories, whole.now), failure);
        },
        [this, whole](const std::pair<QList<Review>, ReadFailure>& due) {
            enable_practice();
            if (due.second)
                return tell_unreadable(due.second);
            request_practice(whole, due.first);
        });
    enable_practice();
}

// The name and kind of the test come from m_tests, matched by key and by group ignoring case. Only
// reviews with a positive question key are asked, since keyless answers are told apart only by
// name.
void ProgressWindow::request_practice(const HistoryFilter& whole, const QList<Review>& due) {
    PracticeRequest request{whole.group, whole.test_key, QString(), QString(), {}};
    for (const HistoryTest& t : m_tests)
        if (t.test_key == whole.test_key &&
            t.group.compare(whole.group, Qt::CaseInsensitive) == 0) {
            request.test_name = t.test_name;
            request.kind = t.kind;
        }
    for (const Review& r : due)
        if (r.question_key > 0)
            request.question_keys << r.question_key;
    if (request.question_keys.isEmpty()) {
        Dialogs::message(this, QStringLiteral("Practice what I miss"),
                         QStringLiteral("No question of this test is due for practice now."),
                         platform::MsgIcon::Information, platform::Ok);
        return;
    }
    emit practiceRequested(request);
}

// Replacing files is confirmed only when either of the two files already exists. On failure, the
// store's error text is shown in a message box.
void ProgressWindow::btnExportClick() {
    const QString folder =
        Dialogs::choose_folder(this, QStringLiteral("Export History"), QDir::homePath());
    if (folder.isEmpty())
        return;
    const QString runs = QDir(folder).filePath(QStringLiteral("history-runs.csv"));
    const QString answers = QDir(folder).filePath(QStringLiteral("history-answers.csv"));
    if ((QFile::exists(runs) || QFile::exists(answers)) &&
        Dialogs::message(
            this, QStringLiteral("Export History"),
            QStringLiteral("Replace the history files in ") + folder + QStringLiteral("?"),
            platform::MsgIcon::Question, platform::Yes | platform::No) != platform::Yes)
        return;
    const platform::Result exported = m_history.export_csv(runs, answers);
    if (exported)
        lblStatus->setText(QStringLiteral("History exported to ") + runs + QStringLiteral(" and ") +
                           answers);
    else
        Dialogs::message(this, QStringLiteral("Export History"),
                         QStringLiteral("The history could not be exported:\n") + exported.error,
                         platform::MsgIcon::Error, platform::Ok);
}
