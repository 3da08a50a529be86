/*
 * Shows one mode's questions from the group catalogue in a question grid and refills it in the
 * current sort order. Each non-spontaneous show applies the mode's texts, headings and sort items,
 * then fills the list. New and Modify only emit signals and then refill, so the refill sees an
 * edit only when the receiver runs its editor modally inside the emit. Delete asks first, deletes
 * through the catalogue and shows the list again. The CSV button is visible only for custom keys,
 * and done() emits closed only when the window was visible.
 */
#include "authoring/QuestionListWindow.h"

#include "authoring/KeyCsvExchange.h"
#include "authoring/QuestionGrid.h"
#include "authoring/QuestionSort.h"
#include "authoring/QuestionSortMenu.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using authoring::ListMode;

namespace {

// Per-mode window caption, help context number, heading label text and group box title.
struct ModeTexts {
    QString caption;
    int help_context;
    QString heading;
    QString frame;
};

// Custom keys get their own texts; every other mode falls through to the scenario texts.
ModeTexts mode_texts(ListMode mode) {
    if (mode == ListMode::CustomKeys)
        return {QStringLiteral("Custom Key Configuration"), 4000,
                QStringLiteral("Create your own \"custom\" keys to include in Scenario and Key "
                               "tests. You can use virtually any combination of keys. Example: "
                               "\"Copy\" key requires user press \"Ctrl+C\" keys. See help."),
                QStringLiteral("Defined Custom &Keys")};
    return {QStringLiteral("Scenario Question Configuration"), 5000,
            QStringLiteral("Scenario questions describe a situation with an optional picture. "
                           "The user must press a specific custom key OR  a multiple choice "
                           "answer. They are used in scenario tests. See help."),
            QStringLiteral("Defined Scenario &Questions")};
}

} // namespace

// The sort order starts at the default name order and the mode at custom keys until set_list_mode;
// nothing is filled until the window is shown.
QuestionListWindow::QuestionListWindow(store::GroupSession& session,
                                       const store::ProgramValues& values, QWidget* parent)
    : QDialog(parent, Qt::Window), m_values(values), m_catalogue(session.catalogue()),
      m_sort_order(authoring::default_question_order) {
    setObjectName(QStringLiteral("frmKeys"));
    setMinimumSize(470, 300);
    resize(560, 420);
    build_controls();
}

void QuestionListWindow::build_controls() {
    using platform::make_button;
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    lblHeading->setTextFormat(Qt::PlainText);

    grpCustom = new QGroupBox(this);
    grpCustom->setObjectName(QStringLiteral("grpCustom"));
    grdCustom = platform::make_row_view(
        grpCustom, "grdCustom",
        QStringLiteral("Select a question from the list. Right click to sort"));
    // Creates the grid's model and column fitting; the model is parented to the grid.
    authoring::setup_question_grid(*grdCustom);
    // Right-clicks then emit customContextMenuRequested, which the lambda below turns into the
    // sort menu.
    grdCustom->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu stays empty here; apply_mode_texts gives it items, because their captions depend on
    // the mode.
    PopupMenu1 = new QuestionSortMenu(grdCustom);
    auto* frame = new QVBoxLayout(grpCustom);
    frame->addWidget(grdCustom);

    btnNew = make_button(this, "btnNew", QStringLiteral("&New"),
                         QStringLiteral("Create a new question"));
    btnModify = make_button(this, "btnModify", QStringLiteral("&Modify"),
                            QStringLiteral("Modify the selected question"));
    btnDelete = make_button(this, "btnDelete", QStringLiteral("&Delete"),
                            QStringLiteral("Delete the selected question"));
    btnHelp = make_button(this, "btnHelp", QStringLiteral("&Help"),
                          QStringLiteral("Get help on this screen"));
    btnCancel = make_button(this, "btnCancel", QStringLiteral("&Cancel"),
                            QStringLiteral("Close this window"));
    platform::SkinPictures::ask({{btnNew, platform::SkinPicture::New},
                                 {btnModify, platform::SkinPicture::Modify},
                                 {btnDelete, platform::SkinPicture::Delete},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    // Enter presses New.
    btnNew->setDefault(true);
    // btnCsv has to exist before the button row below adds it.
    build_csv_button();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnModify, btnDelete, btnCsv})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(grpCustom, 1);
    layout->addLayout(buttons);

    connect(btnNew, &QPushButton::clicked, this, &QuestionListWindow::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &QuestionListWindow::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &QuestionListWindow::btnDeleteClick);
    // m_help_context is read at click time, so help follows the mode applied last.
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, m_help_context); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(grdCustom, &QTableView::doubleClicked, this, &QuestionListWindow::grdCustomDblClick);
    // The position arrives in viewport coordinates, so it is mapped to global coordinates from the
    // viewport rather than from the grid.
    connect(grdCustom, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(grdCustom->viewport()->mapToGlobal(at));
    });
    // The ORDER BY text of the chosen item goes straight to sort_by.
    connect(PopupMenu1, &QuestionSortMenu::orderChosen, this, &QuestionListWindow::sort_by);
}

// Custom keys travel to and from spreadsheets; scenario questions do not.
void QuestionListWindow::build_csv_button() {
    btnCsv = platform::make_button(this, "btnCsv", QStringLiteral("C&SV"),
                                   QStringLiteral("Import custom keys from a CSV file or export "
                                                  "them to one"));
    auto* menu = new QMenu(btnCsv);
    QAction* import = menu->addAction(QStringLiteral("Import from CSV..."));
    import->setObjectName(QStringLiteral("mnuCsvImport"));
    QAction* export_ = menu->addAction(QStringLiteral("Export to CSV..."));
    export_->setObjectName(QStringLiteral("mnuCsvExport"));
    btnCsv->setMenu(menu);
    connect(import, &QAction::triggered, this, [this] {
        // The list is refilled only when the import reports success.
        if (KeyCsvExchange::import_keys(this, m_catalogue))
            refill();
    });
    connect(export_, &QAction::triggered, this, [this] {
        // After an export the list is refilled whatever the export returned.
        KeyCsvExchange::export_keys(this, m_catalogue, m_values.current_group_name());
        refill();
    });
}

void QuestionListWindow::apply_mode_texts() {
    const ModeTexts texts = mode_texts(m_mode);
    btnCsv->setVisible(m_mode == authoring::ListMode::CustomKeys);
    authoring::set_question_grid_headings(*grdCustom, m_mode);
    lblHeading->setText(texts.heading);
    grpCustom->setTitle(texts.frame);
    // Both modes use the same control names, so set_items relabels the existing actions in place.
    PopupMenu1->set_items(authoring::question_list_sort_items(m_mode));
    m_help_context = texts.help_context;
    setWindowTitle(texts.caption);
}

// For an empty list the count is 0, even though the grid shows its blank row, so Modify and Delete
// are disabled.
void QuestionListWindow::refill() {
    const int count =
        authoring::fill_question_grid(*grdCustom, m_catalogue.questions(m_mode, m_sort_order));
    btnModify->setEnabled(count > 0);
    btnDelete->setEnabled(count > 0);
    emit questionsChanged(count);
}

void QuestionListWindow::show_list() {
    apply_mode_texts();
    refill();
}

// Only shows from the program, not from the window system (such as restoring a minimized window),
// re-apply the mode and refill; the stored sort order is kept.
void QuestionListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        show_list();
}

void QuestionListWindow::keyPressEvent(QKeyEvent* event) {
    // Escape deletes here (after the confirmation) rather than closing the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Deletion still goes through the confirmation in btnDeleteClick.
        btnDelete->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

authoring::QuestionRow QuestionListWindow::selected_row() const {
    // currentIndex() is -1 when nothing is current; qMax turns that into row 0, which for an empty
    // list is the blank row with empty texts.
    return authoring::question_row(*grdCustom, qMax(0, grdCustom->currentIndex().row()));
}

void QuestionListWindow::btnNewClick() {
    // The refill runs once the signal's receivers return.
    emit newRequested(m_mode);
    refill();
}

void QuestionListWindow::btnModifyClick() {
    emit modifyRequested(m_mode, selected_row());
    refill();
}

// Modify is enabled only when the list holds questions, so double-clicking the blank row does
// nothing.
void QuestionListWindow::grdCustomDblClick() {
    if (btnModify->isEnabled())
        btnModifyClick();
}

void QuestionListWindow::btnDeleteClick() {
    const authoring::QuestionRow row = selected_row();
    // An empty id marks the blank row of an empty list: there is nothing to delete.
    if (row.id.isEmpty())
        return;
    const int answer = platform::Dialogs::message(
        this, QStringLiteral("Confirm Delete"),
        QStringLiteral("Are you sure you want to delete \"") + row.name +
            QStringLiteral("\"?\n\nYou should read help first!"),
        platform::MsgIcon::Warning, platform::Yes | platform::No, platform::No);
    // Any answer but Yes cancels; No is the default button.
    if (answer != platform::Yes)
        return;
    // A failure has gone to the general error report; the list stays.
    if (!m_catalogue.delete_question(m_mode, row))
        return;
    // show_list rather than refill, so the texts and headings are applied again before the list is
    // refilled.
    show_list();
}

// order is an ORDER BY text, whether from the sort menu or from a caller.
void QuestionListWindow::sort_by(const QString& order) {
    m_sort_order = order;
    refill();
}

void QuestionListWindow::done(int result) {
    // Read before QDialog::done hides the window, so closed is emitted once per visible close and
    // not when done is called on a hidden window.
    const bool was_visible = isVisible();
    QDialog::done(result);
    if (was_visible)
        emit closed();
}
