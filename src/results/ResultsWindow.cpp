/*
 * Dialog that shows a copied ResultSheet. show_sheet or show_run stores the sheet and shows the
 * window, and the resulting show event calls FormActivate. FormActivate fills the grid and labels
 * and keeps the statistics in m_stats. Print Report builds the report from those labels, the sheet
 * and m_stats, writes it to a temp file and hands that file to the shell to print. finished()
 * deletes the file and emits closed, and resizing the grid's viewport refits its columns.
 */
#include "results/ResultsWindow.h"

#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SkinPictures.h"
#include "platform/TextFile.h"
#include "platform/Widgets.h"
#include "results/ColumnWidths.h"
#include "results/Numbers.h"
#include "results/ReportBuilder.h"
#include "results/Statistics.h"

#include "store/ProgramValues.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
using platform::Dialogs;

// Makes a sunken, centred, plain-text box carrying an object name and a tooltip, used for each
// summary value.
QLabel* value_box(QWidget* parent, const char* name, const QString& hint) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setToolTip(hint);
    l->setTextFormat(Qt::PlainText); // a test name shows as typed, markup and all
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(80);
    return l;
}

} // namespace

ResultsWindow::ResultsWindow(const store::ProgramValues& values, QWidget* parent)
    : QDialog(parent), m_values(values) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* summary = new QGroupBox(QStringLiteral("Summary"), this);
    auto* summary_layout = new QGridLayout(summary);
    lblTestname = value_box(summary, "lblTestname", {});
    lblRun = value_box(summary, "lblRun", {});
    summary_layout->addWidget(new QLabel(QStringLiteral("Test Name:"), summary), 0, 0);
    summary_layout->addWidget(lblTestname, 0, 1, 1, 5);
    summary_layout->addWidget(new QLabel(QStringLiteral("Run Options:"), summary), 1, 0);
    summary_layout->addWidget(lblRun, 1, 1, 1, 5);
    // Each entry holds the member to fill, its object name, its heading and its tooltip. The loop
    // stores each created box through the pointer, so every label member is set before the
    // constructor ends.
    const std::tuple<QLabel**, const char*, const char*, const char*> boxes[] = {
        {&lblRating, "lblRating", "Rating", "Rating considers errors. Don't get any!"},
        {&lblTests, "lblTests", "Questions", "The number of questions in the test"},
        {&lblAnswer, "lblAnswer", "Answered", "The number of questions actually answered."},
        {&lblCorrect, "lblCorrect", "Correct", "Answered correctly on first attempt"},
        {&lblAverage, "lblAverage", "Average Time", "The average time required for each question"},
        {&lblTotal, "lblTotal", "Test Time",
         "Time the test took. Excluding setup and scenario learning time. "},
        {&lblElapsed, "lblElapsed", "Elapsed Time", "Total elapsed time to complete the test"},
        {&lblErrors, "lblErrors", "Total Errors", "Total number of errors in test"},
        {&lblBest, "lblBest", "Best Time", "The fastest time to complete a question"},
        {&lblWorst, "lblWorst", "Worst Time", "The slowest response to a question"},
        {&lblMost, "lblMost", "Most Errors", "The most errors in a specific question"},
        {&lblQuestionsmin, "lblQuestionsmin", "Questions/Min",
         "The number of questions averaged per minute"},
    };
    int i = 0;
    for (const auto& [target, name, heading, hint] : boxes) {
        // Six boxes fit in each band, with headings on one row and values on the row below.
        // Entries 0 to 5 use rows 2 and 3, and entries 6 to 11 use rows 4 and 5. For example, i =
        // 7 (lblErrors) puts its heading at row 4, column 1 and its value at row 5, column 1.
        const int row = 2 + (i / 6) * 2;
        const int col = i % 6;
        summary_layout->addWidget(new QLabel(QLatin1String(heading), summary), row, col,
                                  Qt::AlignCenter);
        *target = value_box(summary, name, QLatin1String(hint));
        summary_layout->addWidget(*target, row + 1, col);
        ++i;
    }
    layout->addWidget(summary);

    auto* details = new QGroupBox(QStringLiteral("Details"), this);
    auto* details_layout = new QVBoxLayout(details);
    lstReport = platform::make_row_grid(details, "lstReport",
                                        QStringLiteral("List of every question and the results."));
    lstReport->setColumnCount(5);
    lstReport->horizontalHeader()->setSectionsMovable(true);
    // FormCreate: the headings.
    lstReport->setHorizontalHeaderLabels({QStringLiteral("Question Name"), QStringLiteral("Time"),
                                          QStringLiteral("Errors"), QStringLiteral("Best Choice"),
                                          QStringLiteral("Error Details")});
    // The last column stretches over whatever is left, so size_columns sets widths only for the
    // first four.
    lstReport->horizontalHeader()->setStretchLastSection(true);
    // Columns follow the grid's width: the window's size and the scroll bar.
    lstReport->viewport()->installEventFilter(this);
    details_layout->addWidget(lstReport);
    auto* buttons = new QHBoxLayout;
    btnReport = platform::make_button(details, "btnReport", QStringLiteral("&Print Report"),
                                      QStringLiteral("Print a report of this test"));
    btnHelp = platform::make_button(details, "btnHelp", QStringLiteral("&Help"));
    btnCancel = platform::make_button(details, "btnCancel", QStringLiteral("&Close"),
                                      QStringLiteral("Close the report window"));
    platform::SkinPictures::ask({{btnReport, platform::SkinPicture::Print},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    btnProgress = platform::make_button(details, "btnProgress", QStringLiteral("Pro&gress"),
                                        QStringLiteral("How this test has gone over time"));
    lblStatus = new QLabel(details);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    buttons->addWidget(lblStatus, 1);
    for (QPushButton* b : {btnProgress, btnReport, btnHelp, btnCancel})
        buttons->addWidget(b);
    details_layout->addLayout(buttons);
    layout->addWidget(details, 1);

    connect(btnReport, &QPushButton::clicked, this, &ResultsWindow::btnReportClick);
    connect(btnProgress, &QPushButton::clicked, this, &ResultsWindow::btnProgressClick);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, 12000); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    // Escape rejects without a close event; both end in finished().
    connect(this, &QDialog::finished, this, &ResultsWindow::window_closed);
}

// Clearing m_run makes Progress ask for an empty group and key 0. The status line is cleared as
// well, so call show_status after this, not before.
void ResultsWindow::show_sheet(const results::ResultSheet& sheet) {
    result_sheet = sheet;
    m_run.reset();
    lblStatus->clear();
    show();
}

// Keeps the run's context so that Progress can name its group and test key.
void ResultsWindow::show_run(const results::ResultSheet& sheet,
                             const results::RunContext& context) {
    result_sheet = sheet;
    m_run = context;
    lblStatus->clear();
    show();
}

void ResultsWindow::show_status(const QString& text) {
    lblStatus->setText(text);
}

void ResultsWindow::btnProgressClick() {
    if (m_run)
        emit progressRequested(m_run->group, m_run->test_key);
    else
        emit progressRequested(QString(), 0);
}

// A single fixed name in the temp folder, so each print overwrites the last. window_closed deletes
// it.
QString ResultsWindow::report_file() {
    return QDir::temp().filePath(QStringLiteral("brvreport.htm"));
}

void ResultsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, so those do not refill the window; only
    // shows the program asks for do.
    if (!event->spontaneous())
        FormActivate();
}

// Writes one row per DetailRow, with five cells in heading order. It then refits the columns,
// because the new text changes the widths each column wants.
void ResultsWindow::fill_grid() {
    const auto& rows = result_sheet.rows();
    const QLocale locale = results::number_locale();
    lstReport->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QString cells[] = {rows[r].question, results::seconds_text(rows[r].time_ms, locale),
                                 QString::number(rows[r].errors), rows[r].best_choice,
                                 rows[r].error_details};
        for (int c = 0; c < 5; ++c)
            lstReport->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    size_columns();
}

// Every column as wide as its widest text while they fit; "Error Details" takes the rest.
void ResultsWindow::size_columns() {
    QHeaderView* header = lstReport->horizontalHeader();
    const QAbstractItemView* view = lstReport; // the table view hides the content width
    const int last = lstReport->columnCount() - 1;
    QList<int> wanted;
    // Each of the first four columns wants the wider of its content hint and its header hint.
    for (int c = 0; c < last; ++c)
        wanted << std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
    // fit_column_widths gets the wanted widths, the viewport width and the last column's header
    // hint. Only the first four widths it returns are applied.
    const QList<int> widths = results::fit_column_widths(wanted, lstReport->viewport()->width(),
                                                         header->sectionSizeHint(last));
    for (int c = 0; c < last; ++c)
        lstReport->setColumnWidth(c, widths[c]);
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstReport->viewport() && event->type() == QEvent::Resize)
        size_columns();
    // The event is always passed on, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

// Everything here comes from result_sheet, with numbers in number_locale. m_stats is replaced on
// each activation, and btnReportClick reuses it, so a printed report matches what was last shown.
void ResultsWindow::FormActivate() {
    setWindowTitle(result_sheet.title());
    fill_grid();
    const QLocale locale = results::number_locale();
    lblTests->setText(QString::number(result_sheet.question_count()));
    lblElapsed->setText(
        results::elapsed_text(result_sheet.elapsed_ms(), result_sheet.kind(), locale));
    m_stats = results::compute_statistics(result_sheet);
    const results::StatisticsText s = results::statistics_text(m_stats, locale);
    lblAnswer->setText(s.answered);
    lblErrors->setText(s.errors);
    lblMost->setText(s.most);
    lblCorrect->setText(s.correct);
    lblTotal->setText(s.total);
    lblWorst->setText(s.worst);
    lblBest->setText(s.best);
    lblAverage->setText(s.average);
    lblQuestionsmin->setText(s.per_minute);
    lblRating->setText(s.rating);
    lblRun->setText(result_sheet.run_options());
    lblTestname->setText(result_sheet.test_name());
}

void ResultsWindow::btnReportClick() {
    const QString template_file =
        platform::resolve_path(m_values.program_folder, QStringLiteral("Reports/testrpt.htm"));
    // Without the template, the user gets an error and nothing is written or printed.
    if (!QFile::exists(template_file)) {
        Dialogs::message(this, QStringLiteral("Unable to print report!"),
                         QStringLiteral("The file \"") + template_file +
                             QStringLiteral("\" does not exist") + '\n' +
                             QStringLiteral("Unable to print report! Please contact support"),
                         platform::MsgIcon::Error, platform::Ok);
        return;
    }
    const QStringList lines = platform::read_lines(template_file);
    // Yes limits the details table to rows with errors; the summary stays the same either way.
    const bool errors_only =
        Dialogs::message(
            this, QStringLiteral("Print Errors Only?"),
            QStringLiteral("For the test details section you have a choice:") + '\n' +
                QStringLiteral("Choose \"Yes\" to only print the questions with errors.") + '\n' +
                QStringLiteral("Choose \"No\" to print every question in the test") + '\n' +
                QStringLiteral("Save paper and ink by only printing errors!"),
            platform::MsgIcon::Question, platform::Yes | platform::No) == platform::Yes;
    results::ReportValues values;
    // The name and run options are read from the labels FormActivate set, so the report prints the
    // same text the window shows.
    values.test_name = lblTestname->text();
    values.run_options = lblRun->text();
    const QDateTime now = QDateTime::currentDateTime();
    // The date uses the default QLocale, not number_locale: the short date and the long time,
    // joined by " - ".
    values.date_time = QLocale().toString(now.date(), QLocale::ShortFormat) +
                       QStringLiteral(" - ") + QLocale().toString(now.time(), QLocale::LongFormat);
    values.kind = result_sheet.kind();
    values.question_count = result_sheet.question_count();
    values.elapsed_ms = result_sheet.elapsed_ms();
    values.stats = m_stats;
    values.rows = result_sheet.rows();
    values.logo_path =
        platform::resolve_path(m_values.program_folder, QStringLiteral("Reports/logo.jpg"));
    // Printing happens only when the file was written. The file stays in place until the window
    // finishes.
    if (platform::write_lines(report_file(), results::build_report(lines, values, errors_only)))
        platform::shell_print(this, report_file());
}

void ResultsWindow::window_closed() {
    // finished() runs for Close, Escape and the close box alike, so the report file is removed on
    // every way out.
    QFile::remove(report_file());
    emit closed();
}
