/*
 * A dialog that shows a group's desk reading in two tabs, the traders' figures per test and the
 * confusions. From it the user can set a test's pass mark, export or print the tab shown, and open
 * a trader's progress. Three LatestWork runners do the background reads. m_work reads the table,
 * applying a pass mark when one is given, and on success starts m_confusion_work for the
 * confusions. m_trader_work copies one trader's runs to a file and then emits
 * traderProgressRequested. The filter combos and showEvent call refresh, which does nothing while
 * the window is hidden. When the dialog finishes, all three runners are cancelled and closed is
 * emitted.
 */
#include "desk/DeskViewWindow.h"

#include "platform/DefaultButton.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/LatestWork.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Widgets.h"
#include "results/HistoryCsv.h"
#include "results/RunFilterCombos.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace desk;
using platform::Dialogs;

namespace {

// Returns the item it was given, so that it can be built inside an expression.
QStandardItem* read_only(QStandardItem* item) {
    item->setEditable(false);
    return item;
}

// Stored as a number, not as text, so that sorting the column compares values and 10 comes after
// 9.
QStandardItem* number_item(int value) {
    auto* item = read_only(new QStandardItem);
    item->setData(value, Qt::DisplayRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A plain table's heading and rows as they are shown, for a file or a page.
QList<QStringList> shown_rows(const QAbstractItemModel& model) {
    // The first row starts empty and takes the headings; each later row takes every column's
    // display text.
    QList<QStringList> rows{{}};
    for (int c = 0; c < model.columnCount(); ++c)
        rows.first() << model.headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// The first row is written as heading cells and the rest as data cells, each field escaped.
QString rows_html(const QString& title, const QList<QStringList>& rows) {
    QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") +
                   title.toHtmlEscaped() + QStringLiteral("</title></head><body><h2>") +
                   title.toHtmlEscaped() +
                   QStringLiteral("</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString cell = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        page += QStringLiteral("<tr>");
        for (const QString& field : rows[r])
            page += '<' + cell + '>' + field.toHtmlEscaped() + QStringLiteral("</") + cell + '>';
        page += QStringLiteral("</tr>");
    }
    return page + QStringLiteral("</table></body></html>");
}

} // namespace

// The model and the three runners are children of the dialog, so they are destroyed with it.
DeskViewWindow::DeskViewWindow(QWidget* parent)
    : QDialog(parent), m_model(new DeskTableModel(this)),
      m_confusions(new QStandardItemModel(this)), m_work(new platform::LatestWork(this)),
      m_trader_work(new platform::LatestWork(this)),
      m_confusion_work(new platform::LatestWork(this)) {
    setObjectName(QStringLiteral("frmDeskView"));
    setWindowTitle(QStringLiteral("Desk View"));
    resize(960, 640);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    cmbMode = results::make_mode_combo(this);
    cmbDays = results::make_days_combo(this);
    // Each label's buddy is its combo, so the label's & key moves the focus to the combo.
    for (auto [caption, combo] : {std::pair{"&Runs:", cmbMode}, std::pair{"&Period:", cmbDays}}) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(combo);
        filters->addWidget(label);
        filters->addWidget(combo);
    }
    filters->addStretch();
    layout->addLayout(filters);

    tabDesk = new QTabWidget(this);
    tabDesk->setObjectName(QStringLiteral("tabDesk"));
    auto* traders = new QWidget(tabDesk);
    auto* traders_layout = new QVBoxLayout(traders);
    grdDesk = platform::make_row_view(
        traders, "grdDesk",
        QStringLiteral("Each trader's last rating, median time, error rate, runs and last run "
                       "per test. Click a heading to sort; Enter opens the trader's progress."));
    grdDesk->setModel(m_model);
    grdDesk->setSortingEnabled(true);
    // Calls the model's sort, which records column 0, ascending, for the readings to come.
    grdDesk->sortByColumn(0, Qt::AscendingOrder);
    // A cell is a trader's figures on one test: the current cell, not the row, is what
    // the pass mark and Enter act on, and a cell's lines are drawn as lines.
    grdDesk->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdDesk->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDesk->setItemDelegate(new QStyledItemDelegate(grdDesk));
    grdDesk->setWordWrap(false);
    // The window is no smaller than its controls and a table that still shows a few cells.
    grdDesk->setMinimumSize(360, 200);
    // Every cell has three lines, so every row is as tall; measuring each of a desk's
    // thousands of cells for it would double the time the table takes to show them. Their
    // widths vary little: a column is as wide as the widest of its first rows.
    grdDesk->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdDesk->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdDesk->horizontalHeader()->setResizeContentsPrecision(100);
    traders_layout->addWidget(grdDesk, 1);

    auto* marks = new QGridLayout;
    // fill_mark_tests fills it from the model's tests; it stays empty until the tests are known.
    cmbMarkTest = results::make_combo(traders, "cmbMarkTest", {});
    cmbMarkTest->setMinimumContentsLength(12);
    cmbMarkTest->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    spnRating = new QDoubleSpinBox(traders);
    spnRating->setObjectName(QStringLiteral("spnRating"));
    spnRating->setRange(0, 99999);
    spnRating->setDecimals(2);
    spnRating->setToolTip(QStringLiteral("The highest last rating that passes"));
    spnErrorRate = new QSpinBox(traders);
    spnErrorRate->setObjectName(QStringLiteral("spnErrorRate"));
    // The error rate is a whole percent. btnSetMarkClick divides it by 100 and show_mark
    // multiplies back, so a mark of 0.126 shows as 13.
    spnErrorRate->setRange(0, 100);
    spnErrorRate->setSuffix(QStringLiteral("%"));
    spnErrorRate->setToolTip(QStringLiteral("The highest share of answers with an error that "
                                            "passes"));
    btnSetMark = platform::make_button(traders, "btnSetMark", QStringLiteral("&Set pass mark"),
                                       QStringLiteral("Set this test's pass mark for the desk"));
    // On two lines, so that the window fits a screen scaled twice over.
    auto* mark_test = new QLabel(QStringLiteral("Pass mark &for test:"), traders);
    mark_test->setBuddy(cmbMarkTest);
    auto* mark_rating = new QLabel(QStringLiteral("rating at &most"), traders);
    mark_rating->setBuddy(spnRating);
    auto* mark_errors = new QLabel(QStringLiteral("errors at m&ost"), traders);
    mark_errors->setBuddy(spnErrorRate);
    marks->addWidget(mark_test, 0, 0);
    marks->addWidget(cmbMarkTest, 0, 1, 1, 3);
    marks->addWidget(mark_rating, 1, 0);
    marks->addWidget(spnRating, 1, 1);
    marks->addWidget(mark_errors, 1, 2);
    marks->addWidget(spnErrorRate, 1, 3);
    marks->addWidget(btnSetMark, 1, 4);
    marks->setColumnStretch(5, 1);
    traders_layout->addLayout(marks);
    tabDesk->addTab(traders, QStringLiteral("&Traders"));

    grdConfusion = platform::make_row_view(
        tabDesk, "grdConfusion",
        QStringLiteral("Which combination the traders pressed instead of the one asked for, "
                       "the most frequent first"));
    grdConfusion->setModel(m_confusions);
    grdConfusion->setSortingEnabled(true);
    grdConfusion->sortByColumn(2, Qt::DescendingOrder); // the most frequent first
    tabDesk->addTab(grdConfusion, QStringLiteral("&Confusion"));
    layout->addWidget(tabDesk, 1);

    auto* buttons = new QHBoxLayout;
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Plain text, so that angle brackets in the server's words show as written.
    lblStatus->setTextFormat(Qt::PlainText);
    // One line whatever the desk said, so the window keeps its shape; the whole of it is the
    // label's tooltip.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnExport = platform::make_button(this, "btnExport", QStringLiteral("&Export CSV..."),
                                      QStringLiteral("Write the table to a CSV file"));
    btnPrint = platform::make_button(this, "btnPrint", QStringLiteral("Pri&nt..."),
                                     QStringLiteral("Print the table, or save it as PDF"));
    btnClose = platform::make_button(this, "btnClose", QStringLiteral("C&lose"),
                                     QStringLiteral("Close the desk view"));
    buttons->addWidget(lblStatus, 1);
    for (QPushButton* b : {btnExport, btnPrint, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // From the table, where the window opens, through what acts on it.
    const QList<QWidget*> order{grdDesk,    cmbMarkTest, spnRating, spnErrorRate,
                                btnSetMark, btnExport,   btnPrint,  btnClose,
                                cmbMode,    cmbDays,     tabDesk,   grdConfusion};
    // Each widget is chained to the one after it, so Tab goes through the list in this order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Enter on a trader opens its progress; there is no button Enter would press.
    platform::DefaultButton::install(this, nullptr);

    for (QComboBox* combo : {cmbMode, cmbDays})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(cmbMarkTest, &QComboBox::currentIndexChanged, this, &DeskViewWindow::show_mark);
    // Moving to a test's cell moves the pass mark combo to that test, through follow_current.
    connect(grdDesk->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DeskViewWindow::follow_current);
    // activated carries the cell, so the trader's progress opens on that cell's test.
    connect(grdDesk, &QAbstractItemView::activated, this, &DeskViewWindow::open_trader);
    connect(btnSetMark, &QPushButton::clicked, this, &DeskViewWindow::btnSetMarkClick);
    // Enter in a pass mark's field sets it, as the button beside it does.
    for (QAbstractSpinBox* field :
         {static_cast<QAbstractSpinBox*>(spnRating), static_cast<QAbstractSpinBox*>(spnErrorRate)})
        connect(field->findChild<QLineEdit*>(), &QLineEdit::returnPressed, this,
                &DeskViewWindow::btnSetMarkClick);
    connect(btnExport, &QPushButton::clicked, this, &DeskViewWindow::btnExportClick);
    connect(btnPrint, &QPushButton::clicked, this, &DeskViewWindow::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Each runner is told to cancel when the dialog finishes, however it was closed.
    connect(this, &QDialog::finished, m_work, &platform::LatestWork::cancel);
    connect(this, &QDialog::finished, m_trader_work, &platform::LatestWork::cancel);
    connect(this, &QDialog::finished, m_confusion_work, &platform::LatestWork::cancel);
    // Escape rejects without a close event; the close box and Close reject too.
    connect(this, &QDialog::finished, this, &DeskViewWindow::closed);
}

DeskViewWindow::~DeskViewWindow() = default;

void DeskViewWindow::show_desk(const DeskViewSource& source) {
    m_source = source;
    setWindowTitle(title());
    // Shows the source's tests with no cells at once, so the columns stand before the desk
    // answers.
    m_model->show_desk(source.group, source.tests, {}, {});
    fill_confusions({});
    fill_mark_tests();
    // Reads here only when the window is already visible; otherwise show() leads to showEvent,
    // which reads, so there is one read either way.
    if (isVisible())
        refresh();
    show();
    raise();
    activateWindow();
}

void DeskViewWindow::show_status(const QString& text) {
    lblStatus->setText(text);
    lblStatus->setToolTip(text);
}

void DeskViewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised. Only
    // the program's own show resets the tab and the row height and reads again.
    if (event->spontaneous())
        return;
    tabDesk->setCurrentIndex(0);
    // In the font the window is dressed in by now.
    grdDesk->verticalHeader()->setDefaultSectionSize(3 * grdDesk->fontMetrics().lineSpacing() +
                                                     grdDesk->fontMetrics().height() / 2);
    grdDesk->setFocus(Qt::OtherFocusReason);
    refresh();
}

bool DeskViewWindow::busy() const {
    // True while any of the three reads is still running.
    return m_work->busy() || m_trader_work->busy() || m_confusion_work->busy();
}

QString DeskViewWindow::title() const {
    return QStringLiteral("Desk View - ") + m_source.group;
}

DeskQuery DeskViewWindow::query() const {
    // The mode and the period come from the combos' data, not their texts, and the query is
    // stamped with the time of the call.
    return DeskQuery{m_source.group, cmbMode->currentData().toString(),
                     cmbDays->currentData().toInt(), QDateTime::currentDateTime()};
}

// The window paints and answers at once; the figures follow when the desk has answered.
void DeskViewWindow::refresh(const std::optional<PassMark>& mark) {
    // Nothing is read for a hidden window; showEvent reads once it shows.
    if (!isVisible())
        return;
    show_status(QStringLiteral("Reading the desk..."));
    // Old confusions are stopped and cleared at once, so they never stand beside the figures of a
    // new reading.
    m_confusion_work->cancel();
    fill_confusions({});
    // The background function captures copies of the access, the query and the mark, so it needs
    // nothing from the window while it runs. The answer function shows the reading, and only a
    // successful reading starts the confusions read.
    m_work->start(
        [access = m_source.access, query = query(),
         mark](const platform::LatestWork::Stopped& stopped) {
            return read_desk_view(access, query, mark, stopped);
        },
        [this, query = query()](const DeskReading& reading) {
            show_reading(reading);
            if (reading.result)
                read_confusions(query);
        });
}

void DeskViewWindow::read_confusions(const DeskQuery& query) {
    m_confusion_work->start(
        [access = m_source.access, query](const platform::LatestWork::Stopped& stopped) {
            return read_desk_view_confusions(access, query, stopped);
        },
        [this](const ConfusionReading& reading) {
            // The confusions are filled from the reading even when it failed, and then the status
            // says why.
            fill_confusions(reading.confusions);
            if (!reading.result)
                show_status(QStringLiteral("The desk's confusions cannot be read: ") +
                            reading.result.error.simplified());
        });
}

void DeskViewWindow::show_reading(const DeskReading& reading) {
    // The current column is kept so that, after the reset, the cursor comes back to the same test
    // on the first row.
    const int column = grdDesk->currentIndex().column();
    m_model->show_desk(m_source.group, m_source.tests, reading.cells, reading.marks);
    fill_mark_tests();
    if (m_model->rowCount() > 0)
        grdDesk->setCurrentIndex(m_model->index(0, std::max(column, 0)));
    // Setting a mark needs a successful reading and at least one test to set it for.
    btnSetMark->setEnabled(reading.result && cmbMarkTest->count() > 0);
    btnExport->setEnabled(m_model->rowCount() > 0);
    btnPrint->setEnabled(m_model->rowCount() > 0);
    const int traders = m_model->rowCount();
    // What the desk had to say is one paragraph, however the server broke its lines.
    if (!reading.result)
        show_status(QStringLiteral("The desk cannot be read: ") +
                    reading.result.error.simplified());
    else if (!reading.mark_result)
        show_status(QStringLiteral("The pass mark was not set: ") +
                    reading.mark_result.error.simplified());
    else if (traders == 0)
        show_status(QStringLiteral("No trader has runs of this group that these filters choose."));
    else
        show_status(traders == 1 ? QStringLiteral("1 trader")
                                 : QStringLiteral("%1 traders").arg(traders));
    // Kept so that the status can go back to it once a trader's runs have been read.
    m_summary = lblStatus->text();
}

void DeskViewWindow::fill_confusions(const QList<Confusion>& confusions) {
    // QStandardItemModel::clear also drops the headings, so they are set again each time.
    m_confusions->clear();
    m_confusions->setHorizontalHeaderLabels({QStringLiteral("Asked for"),
                                             QStringLiteral("Pressed instead"),
                                             QStringLiteral("Times"), QStringLiteral("Traders")});
    for (const Confusion& c : confusions)
        m_confusions->appendRow({read_only(new QStandardItem(c.expected)),
                                 read_only(new QStandardItem(c.pressed)), number_item(c.count),
                                 number_item(c.traders)});
    const QHeaderView* header = grdConfusion->horizontalHeader();
    // New rows come in unsorted, so the sort that the view's heading shows is applied to them.
    grdConfusion->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
    grdConfusion->resizeColumnsToContents();
}

void DeskViewWindow::fill_mark_tests() {
    // The key of the test chosen before the refill. That test is chosen again if it is still
    // listed; otherwise the first test is.
    const int current = cmbMarkTest->currentData().toInt();
    // Blocking signals keeps clear and addItem from calling show_mark at each step; show_mark is
    // called once, at the end.
    const QSignalBlocker quiet(cmbMarkTest);
    cmbMarkTest->clear();
    for (const DeskTest& t : m_model->tests())
        cmbMarkTest->addItem(t.name, t.key);
    const int at = cmbMarkTest->findData(current);
    cmbMarkTest->setCurrentIndex(at >= 0 ? at : 0);
    show_mark();
}

void DeskViewWindow::show_mark() {
    const std::optional<PassMark> mark = m_model->mark(cmbMarkTest->currentData().toInt());
    // With no mark, both fields show 0.
    spnRating->setValue(mark ? mark->max_rating : 0);
    spnErrorRate->setValue(mark ? qRound(mark->max_error_rate * 100) : 0);
}

// The pass mark offered is the one of the test the table is on.
void DeskViewWindow::follow_current(const QModelIndex& current) {
    // The trader column has no test and leaves the combo as it was.
    if (const std::optional<DeskTest> test = m_model->test_at(current.column())) {
        const int at = cmbMarkTest->findData(test->key);
        if (at >= 0)
            cmbMarkTest->setCurrentIndex(at);
    }
}

void DeskViewWindow::btnSetMarkClick() {
    if (cmbMarkTest->count() == 0)
        return;
    // The mark travels with the next read: refresh passes it to read_desk_view, and the reading's
    // mark_result tells whether it was set.
    refresh(PassMark{m_source.group, cmbMarkTest->currentData().toInt(), spnRating->value(),
                     spnErrorRate->value() / 100.0});
}

void DeskViewWindow::open_trader(const QModelIndex& index) {
    if (!index.isValid())
        return;
    TraderHistory history;
    history.login = m_model->login(index.row());
    history.display_name = m_model->display_name(index.row());
    history.group = m_source.group;
    if (const std::optional<DeskTest> test = m_model->test_at(index.column()))
        history.test_key = test->key;
    // Each trader opened gets a new numbered file in m_histories (trader-1.db, trader-2.db and so
    // on), so an earlier copy is not written over.
    history.file = m_histories.filePath(QStringLiteral("trader-%1.db").arg(++m_history_count));
    show_status(QStringLiteral("Reading the runs of ") + history.display_name +
                QStringLiteral("..."));
    // A runner of its own, apart from those of the table and the confusions.
    m_trader_work->start(
        [access = m_source.access, history](const platform::LatestWork::Stopped& stopped) {
            return copy_trader_history(access, history.login, history.group, history.file, stopped);
        },
        [this, history](const platform::Result& copied) {
            if (!copied) {
                show_status(QStringLiteral("The runs of ") + history.display_name +
                            QStringLiteral(" cannot be read: ") + copied.error);
                return;
            }
            // On success the status goes back to the reading's summary before the progress is
            // asked for.
            show_status(m_summary);
            emit traderProgressRequested(history);
        });
}

// Export and Print take the tab shown: the traders' figures or the confusions.
bool DeskViewWindow::confusions_shown() const {
    return tabDesk->currentIndex() == tabDesk->indexOf(grdConfusion);
}

void DeskViewWindow::btnExportClick() {
    const bool confusions = confusions_shown();
    // The suggested file is in the documents folder and is named after the tab shown.
    const QString path =
        Dialogs::save_file(this, QStringLiteral("Export Desk View"),
                           QDir(platform::documents_folder())
                               .filePath(confusions ? QStringLiteral("desk-confusions.csv")
                                                    : QStringLiteral("desk-view.csv")),
                           QStringLiteral("CSV files (*.csv)"));
    // An empty path, when the dialog was cancelled, writes nothing.
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // Confusions are written as the view shows them, in its sort; the traders' figures go through
    // csv_rows, one line per trader and test.
    for (const QStringList& row : confusions ? shown_rows(*m_confusions) : m_model->csv_rows())
        bytes += results::spreadsheet_csv_record(row);
    // Open, write and commit each run only when the step before succeeded, and the error shown is
    // that of the first step that failed.
    platform::FileReplacement file(path);
    platform::Result written = file.open();
    if (written)
        written = file.write(bytes);
    if (written)
        written = file.commit();
    if (written)
        show_status((confusions ? QStringLiteral("Confusions exported to ")
                                : QStringLiteral("Desk view exported to ")) +
                    path);
    else
        Dialogs::message(this, QStringLiteral("Export Desk View"),
                         QStringLiteral("The desk view could not be exported:\n") + written.error,
                         platform::MsgIcon::Error, platform::Ok);
}

void DeskViewWindow::btnPrintClick() {
    // The page has a fixed name in the temporary folder and is removed once shell_print returns.
    const QString page = QDir::temp().filePath(QStringLiteral("brvdesk.htm"));
    // The title carries the texts of both filters, the period in lower case.
    const QString title = this->title() + QStringLiteral(" (") + cmbMode->currentText() +
                          QStringLiteral(", ") + cmbDays->currentText().toLower() +
                          QStringLiteral(")");
    // The tab shown decides which table the page holds.
    const QString html = confusions_shown() ? rows_html(QStringLiteral("Confusions - ") + title,
                                                        shown_rows(*m_confusions))
                                            : m_model->html(title);
    if (const platform::Result written = platform::write_file(page, html.toUtf8()); !written) {
        Dialogs::message(this, QStringLiteral("Print Desk View"),
                         QStringLiteral("The desk view could not be printed:\n") + written.error,
                         platform::MsgIcon::Error, platform::Ok);
        return;
    }
    platform::shell_print(this, page);
    QFile::remove(page);
}
