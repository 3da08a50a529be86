/*
 * Dialog for building a test from questions picked one at a time. The right-hand grid (grdCustom)
 * lists the available questions from the group catalogue, and a click or Enter copies one into the
 * left-hand grid (grdSelected), where Up, Down and Delete rearrange or drop entries.
 * fill_on_showing resets every control on each showing and, for an existing test, reads back its
 * name, stored entries and run order. Save checks the name and the entry count, writes the test
 * through the catalogue, then stores the Random Order or As Defined choice in the group's
 * category.cfg under the test's key.
 */
#include "authoring/ChoiceTestEditor.h"

#include "authoring/QuestionGrid.h"
#include "authoring/QuestionListModel.h"
#include "authoring/QuestionSort.h"
#include "authoring/QuestionSortMenu.h"
#include "platform/DefaultButton.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "store/GroupCatalogue.h"
#include "store/GroupFolders.h"
#include "store/ProgramValues.h"
#include "store/TestEncoding.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
using authoring::ListMode;
using platform::Dialogs;

// A cell that has no item reads as an empty string, so callers can treat an unfilled row like the
// blank placeholder row.
QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The fourth and fifth choices sort on the keys column in CustomKeys mode and on optiontype
// otherwise, with captions saying Keys or Kind to match the third heading that fill_available
// gives the grid.
QList<authoring::SortItem> sort_items(ListMode mode) {
    const bool keys = mode == ListMode::CustomKeys;
    const QString kind = keys ? QStringLiteral("Keys") : QStringLiteral("Kind");
    const QString kind_column = keys ? QStringLiteral("keys") : QStringLiteral("optiontype");
    return {
        {"sortbyID19", "Sort by ID (1-9)", "key ASC"},
        {"SortbyID91", "Sort by ID (9-1)", "key DESC"},
        {"sortbyDisplaytextaz", "Sort by Practice Name (A-Z)", "displayname ASC"},
        {"SortbyPracticeNameZA", "Sort by Practice Name (Z-A)", "displayname DESC"},
        {"optSortbyKeys", "Sort by " + kind + " (A-Z)", kind_column + " ASC"},
        {"SortbyKeysZA", "Sort by " + kind + " (Z-A)", kind_column + " DESC"},
        {"SortbyCategory", "Sort by Category (A-Z)", "category ASC"},
        {"SortbyCategoryZA", "Sort by Category (Z-A)", "category DESC"},
        {"SortbyType", "Sort by Type (A-Z)", "type ASC"},
        {"SortbyTypeZA", "Sort by Type (Z-A)", "type DESC"},
    };
}

} // namespace

ChoiceTestEditor::ChoiceTestEditor(store::GroupSession& session, const store::ProgramValues& values,
                                   QWidget* parent)
    : TestEditor(session, values, parent), m_sort_order(authoring::default_question_order) {
    setObjectName(QStringLiteral("frmTestedit"));
    setWindowTitle(QStringLiteral("Configure Test by My Choices"));
    setMinimumSize(600, 350);
    resize(780, 480);
    build_controls();
    // Any edit to the name enables Save, even one that leaves it too short; btnSaveClick checks
    // the length.
    connect(txtName, &QLineEdit::textChanged, btnSave, [this] { btnSave->setEnabled(true); });
    connect(cmbTesttype, &QComboBox::activated, this, &ChoiceTestEditor::cmbTesttypeChange);
    // grdCustom is a view over a model, so a click arrives as a model index and only its row is
    // passed on.
    connect(grdCustom, &QTableView::clicked, this,
            [this](const QModelIndex& index) { grdCustomClick(index.row()); });
    connect(grdSelected, &QTableWidget::cellClicked, this, &ChoiceTestEditor::grdSelectedClick);
    connect(btnUp, &QPushButton::clicked, this, [this] { move_entry(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { move_entry(1); });
    connect(btnDelete, &QPushButton::clicked, this, &ChoiceTestEditor::btnDeleteClick);
    connect(btnNew, &QPushButton::clicked, this, &ChoiceTestEditor::btnNewClick);
    connect(btnSave, &QPushButton::clicked, this, &ChoiceTestEditor::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, 1040); });
    // Item views report context menu positions in viewport coordinates, so the point is mapped
    // from the viewport, not from the view itself.
    connect(grdCustom, &QWidget::customContextMenuRequested, PopupMenu1, [this](const QPoint& at) {
        PopupMenu1->popup(grdCustom->viewport()->mapToGlobal(at));
    });
    connect(PopupMenu1, &QuestionSortMenu::orderChosen, this, &ChoiceTestEditor::sort_by);
    // Both grids route their key presses through eventFilter below.
    grdCustom->installEventFilter(this);
    grdSelected->installEventFilter(this);
    platform::DefaultButton::install(this, nullptr);
}

void ChoiceTestEditor::build_controls() {
    auto* layout = new QVBoxLayout(this);
    // This call must come first: txtName is used by setBuddy and the layout right after it.
    make_name_field(QStringLiteral("Enter the test name. Maximum of 100 characters"));
    auto* name_label = new QLabel(QStringLiteral("&Test Name:"), this);
    name_label->setBuddy(txtName);
    cmbTesttype = new QComboBox(this);
    cmbTesttype->setObjectName(QStringLiteral("cmbTesttype"));
    // Index 0 is Random Order and index 1 is As Defined; show_order_buttons, read_back and
    // store_run_order all rely on index 1 meaning As Defined.
    cmbTesttype->addItems({QStringLiteral("Random Order"), QStringLiteral("As Defined")});
    cmbTesttype->setToolTip(
        QStringLiteral("Either a random generated test or run test as it is defined"));
    auto* order_label = new QLabel(QStringLiteral("&Run Order"), this);
    order_label->setBuddy(cmbTesttype);
    auto* top = new QHBoxLayout;
    top->addWidget(name_label);
    top->addWidget(txtName, 1);
    top->addWidget(order_label);
    top->addWidget(cmbTesttype);
    layout->addLayout(top);

    grpCustom = new QGroupBox(this);
    grpCustom->setObjectName(QStringLiteral("grpCustom"));
    grdCustom =
        platform::make_row_view(grpCustom, "grdCustom",
                                QStringLiteral("Click \"Name\" column to add to test. Click \"ID\" "
                                               "column to Modify/Delete"));
    // The model returned here is the one fill_available later gives its headings.
    m_available = authoring::setup_question_grid(*grdCustom);
    grdCustom->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QuestionSortMenu(grdCustom);
    auto* available = new QVBoxLayout(grpCustom);
    available->addWidget(grdCustom);

    auto* lists = new QHBoxLayout;
    // build_selected_frame creates btnUp, btnDown and btnDelete, so it has to run before the
    // SkinPictures call below, which reads them. The chosen list and the available list share the
    // width in a 2:3 ratio.
    lists->addWidget(build_selected_frame(), 2);
    lists->addWidget(grpCustom, 3);
    layout->addLayout(lists, 1);

    btnNew = platform::make_button(this, "btnNew", QStringLiteral("&New Question"),
                                   QStringLiteral("Create a new question"));
    btnSave = platform::make_button(this, "btnSave", QStringLiteral("&Save Test"),
                                    QStringLiteral("Save all changes and close window"));
    btnCancel = platform::make_button(this, "btnCancel", QStringLiteral("&Cancel"),
                                      QStringLiteral("Cancel creating this test and close window"));
    btnHelp = platform::make_button(this, "btnHelp", QStringLiteral("&Help"),
                                    QStringLiteral("Get help for this screen"));
    platform::SkinPictures::ask({{btnNew, platform::SkinPicture::New},
                                 {btnDelete, platform::SkinPicture::Delete},
                                 {btnUp, platform::SkinPicture::Up},
                                 {btnDown, platform::SkinPicture::Down},
                                 {btnSave, platform::SkinPicture::Save},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNew);
    buttons->addStretch();
    for (QPushButton* b : {btnSave, btnCancel, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // These start disabled here, and fill_on_showing disables them again on every showing.
    for (QPushButton* b : {btnUp, btnDown, btnDelete, btnSave})
        b->setEnabled(false);
}

QWidget* ChoiceTestEditor::build_selected_frame() {
    GroupBox2 = new QGroupBox(QStringLiteral("&Questions In This Test"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    grdSelected = platform::make_row_grid(
        GroupBox2, "grdSelected",
        QStringLiteral("Select a question to move it up/down or delete it."));
    // Column 0 holds the ID at a narrow width and column 1 the name, stretched to fill; single
    // selection because Up, Down and Delete all act on currentRow.
    grdSelected->setColumnCount(2);
    grdSelected->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are the font's height plus 6 pixels.
    grdSelected->verticalHeader()->setDefaultSectionSize(grdSelected->fontMetrics().height() + 6);
    grdSelected->horizontalHeader()->setStretchLastSection(true);
    grdSelected->setColumnWidth(0, 4);
    btnUp = platform::make_button(GroupBox2, "btnUp", QStringLiteral("&Up"),
                                  QStringLiteral("Move selected question up"));
    btnDown = platform::make_button(GroupBox2, "btnDown", QStringLiteral("&Down"),
                                    QStringLiteral("Move selected question down"));
    btnDelete = platform::make_button(GroupBox2, "btnDelete", QStringLiteral("&Delete"),
                                      QStringLiteral("Delete selected question"));
    auto* moves = new QHBoxLayout;
    for (QPushButton* b : {btnUp, btnDown, btnDelete})
        moves->addWidget(b);
    auto* frame = new QVBoxLayout(GroupBox2);
    frame->addWidget(grdSelected);
    frame->addLayout(moves);
    return GroupBox2;
}

// Escape presses Delete, which removes the selected question from the test only.
void ChoiceTestEditor::keyPressEvent(QKeyEvent* event) {
    // A plain Escape would make QDialog reject and close the dialog; here it is taken before that
    // happens. Escape with any modifier still goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // animateClick shows the press and then emits clicked, so btnDeleteClick runs just as for
        // a mouse click.
        btnDelete->animateClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// From the keyboard: Enter or Space on an available question adds it as a click does,
// and Delete on the test's list presses Delete as Escape does.
bool ChoiceTestEditor::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled; all other events pass on unchanged.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored so that keypad Enter counts like Return; any other modifier lets
    // the key through to the grid.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QDialog::eventFilter(watched, event);
    const bool adds =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (watched == grdCustom && adds) {
        // Returning true consumes the key, so the view does not also act on Space or Enter itself.
        grdCustomClick(grdCustom->currentIndex().row());
        return true;
    }
    if (watched == grdSelected && key->key() == Qt::Key_Delete) {
        btnDelete->animateClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

authoring::ListMode ChoiceTestEditor::list_mode() const {
    // The test's key_test flag chooses the mode that drives the catalogue query, the sort menu's
    // texts and the New Question request.
    return m_test.key_test ? ListMode::CustomKeys : ListMode::Scenarios;
}

// The steps run in order: the run order is reset to index 0 before read_back, so a stored As
// Defined can override it, and show_order_buttons runs last so that Up and Down follow whichever
// index remains. Save is disabled before read_back, but read_back's setText of a non-empty name
// fires textChanged and enables Save again.
void ChoiceTestEditor::fill_on_showing() {
    grdSelected->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Name")});
    set_kind_texts();
    txtName->clear();
    // An empty list still leaves one blank row.
    set_entries({});
    set_entry_buttons(false);
    btnSave->setEnabled(false);
    fill_available();
    cmbTesttype->setCurrentIndex(0);
    if (m_change)
        read_back();
    show_order_buttons();
}

void ChoiceTestEditor::set_kind_texts() {
    const bool keys = m_test.key_test;
    grpCustom->setTitle(keys ? QStringLiteral("Available Custom Key Questions")
                             : QStringLiteral("Available Scenario Questions"));
    PopupMenu1->set_items(sort_items(list_mode()));
}

void ChoiceTestEditor::fill_available() {
    // Headings first: the filled columns are fitted to them.
    m_available->set_headings({QStringLiteral("ID"), QStringLiteral("Name"),
                               m_test.key_test ? QStringLiteral("Keys") : QStringLiteral("Kind"),
                               QStringLiteral("Category"), QStringLiteral("Type")});
    // The catalogue is queried in the current list mode and sort order, so a refill after sort_by
    // or New Question shows the new state.
    authoring::fill_question_grid(*grdCustom, m_catalogue.questions(list_mode(), m_sort_order));
}

void ChoiceTestEditor::read_back() {
    // The test's key, written as a number, is looked up in category.cfg; a true answer selects As
    // Defined.
    if (store::run_in_order(m_values.group_file(QStringLiteral("category.cfg")),
                            QString::number(m_test.key)))
        cmbTesttype->setCurrentIndex(1);
    txtName->setText(m_test.name);
    // Only a well-formed key list is put into the statement.
    if (!store::valid_key_list(m_test.tests)) {
        Dialogs::message(this, QStringLiteral("Error"),
                         QStringLiteral("This test's stored question list is damaged or was not "
                                        "made by Brevik, so its questions cannot be shown."),
                         platform::MsgIcon::Error, platform::Ok);
        // On a damaged list, the name and run order stay filled in, but the chosen grid keeps only
        // its blank placeholder row.
        return;
    }
    // The catalogue's entries for the stored list are passed through entries_in_stored_order
    // before they are shown.
    set_entries(store::entries_in_stored_order(
        m_test.tests, m_catalogue.choice_entries(m_test.key_test, m_test.tests)));
}

void ChoiceTestEditor::set_entries(const QList<store::ChoiceEntry>& entries) {
    grdSelected->clearContents();
    // There is always at least one row: 0 entries give one blank row, which grdCustomClick fills
    // first, and 4 entries give 4 rows.
    grdSelected->setRowCount(std::max<int>(1, int(entries.size())));
    for (int row = 0; row < entries.size(); ++row) {
        grdSelected->setItem(row, 0, new QTableWidgetItem(entries[row].id));
        grdSelected->setItem(row, 1, new QTableWidgetItem(entries[row].name));
    }
}

QList<store::ChoiceEntry> ChoiceTestEditor::entries() const {
    QList<store::ChoiceEntry> list;
    // Rows with an empty ID are skipped, so the placeholder row is never counted by btnSaveClick
    // or written by write_test.
    for (int row = 0; row < grdSelected->rowCount(); ++row)
        if (!cell(grdSelected, row, 0).isEmpty())
            list << store::ChoiceEntry{cell(grdSelected, row, 0), cell(grdSelected, row, 1)};
    return list;
}

void ChoiceTestEditor::set_entry_buttons(bool on) {
    for (QPushButton* b : {btnDelete, btnUp, btnDown})
        b->setEnabled(on);
}

void ChoiceTestEditor::show_order_buttons() {
    // Up and Down are shown only for As Defined; in Random Order they are hidden.
    const bool as_defined = cmbTesttype->currentIndex() == 1;
    btnUp->setVisible(as_defined);
    btnDown->setVisible(as_defined);
}

void ChoiceTestEditor::grdCustomClick(int row) {
    const authoring::QuestionRow question = authoring::question_row(*grdCustom, row);
    // A row with no ID is ignored, so nothing is added.
    if (question.id.isEmpty())
        return;
    // A question whose Keys column reads None cannot be part of a test; it is refused before
    // anything changes.
    if (question.keys == QLatin1String("None")) {
        Dialogs::message(this, QStringLiteral("Error"),
                         QStringLiteral("Sorry, can not include a question with a \"Keys\" value "
                                        "of \"None\".\nModify this question and select a key "
                                        "combination first"),
                         platform::MsgIcon::Error, platform::Ok);
        return;
    }
    set_entry_buttons(true);
    // An empty list is one empty row, which takes the first question.
    const bool empty = cell(grdSelected, 0, 0).isEmpty();
    // Example: with 2 filled rows, at is 2 and a third row is appended.
    const int at = empty ? 0 : grdSelected->rowCount();
    if (!empty)
        grdSelected->insertRow(at);
    grdSelected->setItem(at, 0, new QTableWidgetItem(question.id));
    grdSelected->setItem(at, 1, new QTableWidgetItem(question.name));
    // Save becomes available once there is a name and at least 3 rows; adding the third question
    // gives at = 2, and 2 + 1 >= 3.
    if (!txtName->text().isEmpty() && at + 1 >= 3)
        btnSave->setEnabled(true);
}

void ChoiceTestEditor::grdSelectedClick(int row) {
    // Clicking the blank placeholder row disables Delete, Up and Down; clicking a filled row
    // enables them.
    set_entry_buttons(!cell(grdSelected, row, 0).isEmpty());
}

// Up (-1) or Down (+1): the selected entry changes places with its neighbour and stays
// selected.
void ChoiceTestEditor::move_entry(int step) {
    // currentRow is -1 when nothing is selected, and a neighbour beyond either end stops the move;
    // for example, row 0 with step -1 gives other = -1, so nothing happens.
    const int row = grdSelected->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= grdSelected->rowCount())
        return;
    for (int column = 0; column < 2; ++column) {
        // takeItem empties both cells, so the same items move across instead of being copied.
        QTableWidgetItem* a = grdSelected->takeItem(row, column);
        QTableWidgetItem* b = grdSelected->takeItem(other, column);
        grdSelected->setItem(row, column, b);
        grdSelected->setItem(other, column, a);
    }
    // Selecting the moved row lets repeated presses keep moving the same entry.
    grdSelected->selectRow(other);
    btnSave->setEnabled(true);
}

void ChoiceTestEditor::btnDeleteClick() {
    const int row = grdSelected->currentRow();
    // With one row left, the list is reset to the blank placeholder rather than left with no rows,
    // which keeps the one-row minimum that set_entries sets up. With several rows and none
    // current, nothing is removed, but Save is still enabled.
    if (grdSelected->rowCount() == 1) {
        set_entries({});
        set_entry_buttons(false);
    } else if (row >= 0) {
        grdSelected->removeRow(row);
    }
    btnSave->setEnabled(true);
}

void ChoiceTestEditor::cmbTesttypeChange() {
    show_order_buttons();
    btnSave->setEnabled(true);
}

void ChoiceTestEditor::btnNewClick() {
    emit newQuestionRequested(list_mode());
    fill_available();
}

void ChoiceTestEditor::sort_by(const QString& order) {
    // The order is kept, so later refills after New Question or the next showing use it too.
    m_sort_order = order;
    fill_available();
}

void ChoiceTestEditor::refuse(const QString& text, QWidget* focus) {
    Dialogs::message(this, QStringLiteral("Please Correct Entry"), text, platform::MsgIcon::Error,
                     platform::Ok);
    // After the message, focus moves to the field at fault.
    focus_field(focus);
}

void ChoiceTestEditor::btnSaveClick() {
    const QString name = txtName->text();
    // Checks run in order (name length, entry count, then name uniqueness), and each refusal
    // returns before anything is written.
    if (name.size() < 3)
        return refuse(QStringLiteral("You must enter at least 3 characters for the test name"),
                      txtName);
    if (entries().size() < 3)
        return refuse(QStringLiteral("You must choose at least 3 active keys for the test"),
                      grdCustom);
    if (name_taken(name))
        return refuse(QStringLiteral("There is already a test with the name you entered.\nPlease "
                                     "enter a different name"),
                      txtName);
    const bool inserted = saves_as_new(name);
    // If the write fails, the dialog stays open and the run order is not touched.
    if (!write_test(inserted))
        return;
    const int key = saved_test_key(inserted);
    // The run order needs the test's key, so it is written only after the test exists; for a key
    // of 0 or less, no order is stored, but saved is still emitted.
    if (key > 0)
        store_run_order(key);
    emit saved();
    close();
}

// The test itself is saved by now: a failure here loses only its order, which the user is
// told; the entry stored before stays.
void ChoiceTestEditor::store_run_order(int key) {
    const platform::Result stored =
        store::write_run_order(m_values.group_file(QStringLiteral("category.cfg")),
                               QString::number(key), cmbTesttype->currentIndex() == 1);
    if (!stored)
        Dialogs::message(
            this, QStringLiteral("Warning"),
            QStringLiteral("The test was saved, but its question order could not be stored: ") +
                stored.error,
            platform::MsgIcon::Warning, platform::Ok);
}

bool ChoiceTestEditor::write_test(bool inserted) {
    const QString name = txtName->text();
    // An insert records whether this is a key test; an update rewrites the test under the key it
    // was opened with.
    return bool(inserted ? m_catalogue.insert_choice_test(name, m_test.key_test, entries())
                         : m_catalogue.update_choice_test(name, entries(), m_test.key));
}

// The key of the test just written: the newest test of that name after an insert.
int ChoiceTestEditor::saved_test_key(bool inserted) {
    // After an update it is the key the test was opened with.
    return inserted ? m_catalogue.newest_test_key(txtName->text()) : m_test.key;
}
