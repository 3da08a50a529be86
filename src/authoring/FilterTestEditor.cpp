/*
 * Edits a test defined by filter criteria: a category section and a subcategory section, each an
 * include/exclude choice over a multi-select value list, joined by an optional And/Or. Each time
 * the window shows, fill_on_showing resets the controls and reloads the values from the catalogue.
 * When an existing test is changed, read_back parses its stored clause back into selections. Test
 * and Save both run check_filter_entries and then build_filter, which turns the choices into a
 * clause and counts the matching questions. Save also needs at least 3 matches, a storable clause
 * and a free name before write_test inserts or updates using m_clause and m_count.
 */
#include "authoring/FilterTestEditor.h"

#include "platform/DefaultButton.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "store/GroupCatalogue.h"
#include "store/ProgramValues.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace {
using platform::Dialogs;

// Used as both the minimum and the maximum width.
constexpr int window_width = 620;

// Items keep the order given, so an index means the same entry the caller listed; is_set and
// current_choice rely on those indexes.
QComboBox* make_choice(QWidget* parent, const char* name, const QStringList& items,
                       const QString& hint) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setToolTip(hint);
    return combo;
}

// ExtendedSelection lets Ctrl and Shift select several values, which the hint in the join group
// refers to.
QListWidget* make_values(QWidget* parent, const char* name, const QString& hint) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setToolTip(hint);
    return list;
}

// Title, hints and object names for one criterion section; the char pointers become object names
// through QLatin1String.
struct CriterionTexts {
    QString title;
    const char* group;
    const char* choice;
    QString choice_hint;
    const char* values;
    QString values_hint;
};

// One criterion: whether to include or exclude, above the values to choose from.
std::tuple<QGroupBox*, QComboBox*, QListWidget*> make_criterion(QWidget* parent,
                                                                const CriterionTexts& t) {
    auto* group = new QGroupBox(t.title, parent);
    group->setObjectName(QLatin1String(t.group));
    // Index 0 is the blank (unset), 1 includes and 2 excludes; current_choice and read_back both
    // depend on this order.
    auto* choice = make_choice(
        group, t.choice, {QString(), QStringLiteral("Is one of"), QStringLiteral("Is not one of")},
        t.choice_hint);
    auto* values = make_values(group, t.values, t.values_hint);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(choice);
    layout->addWidget(values);
    return {group, choice, values};
}

// The blank entry and no choice at all leave a section or the joining choice unset.
bool is_set(const QComboBox* combo) {
    // fill_on_showing sets index -1, so a freshly shown window starts with all three choices
    // unset.
    return combo->currentIndex() >= 1;
}

// Collects texts in list order, not in the order they were clicked.
QStringList selected_values(const QListWidget* list) {
    QStringList values;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            values << list->item(row)->text();
    return values;
}

// For description "X" and count 5 this gives "Your test:\n\nX\nWill include 5 active questions.".
QString count_text(const QString& description, int count) {
    return QStringLiteral("Your test:\n\n") + description + QStringLiteral("\nWill include ") +
           QString::number(count) + QStringLiteral(" active questions.");
}
} // namespace

FilterTestEditor::FilterTestEditor(store::GroupSession& session, const store::ProgramValues& values,
                                   QWidget* parent)
    : TestEditor(session, values, parent) {
    setObjectName(QStringLiteral("frmTestfilter"));
    setWindowTitle(QStringLiteral("Configure Test by Filter Criteria"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // Only the height follows a resize.
    setMinimumWidth(window_width);
    setMaximumWidth(window_width);
    // The buttons connected below are created by build_controls, so it must run first.
    build_controls();
    connect(btnTest, &QPushButton::clicked, this, &FilterTestEditor::btnTestClick);
    connect(btnSave, &QPushButton::clicked, this, &FilterTestEditor::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, 1050); });
    platform::DefaultButton::install(this, nullptr);
}

void FilterTestEditor::build_controls() {
    // Top to bottom: intro labels, the name row, the three criteria side by side, then the buttons
    // pushed right by a leading stretch.
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("These tests use filter criteria instead of picking questions from a list. "
                       "They are dynamic. If you add, modify or delete a related question the "
                       "test will adjust automatically. Filtered tests are always run in random "
                       "order."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(
        QStringLiteral("This is actually very simple if you read Help once. There are examples."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label1);
    layout->addWidget(Label2);

    // make_name_field creates txtName, so it must run before txtName becomes the label's buddy and
    // joins the row.
    make_name_field(QStringLiteral("The name of this test. "));
    auto* name_label = new QLabel(QStringLiteral("&Test Name:"), this);
    name_label->setBuddy(txtName);
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(name_label);
    name_row->addWidget(txtName, 1);
    layout->addLayout(name_row);

    std::tie(grpCategory, cmbCategory, lstCategory) =
        make_criterion(this, {QStringLiteral("C&ategory"), "grpCategory", "cmbCategory",
                              QStringLiteral("Either include or exclude selected categories"),
                              "lstCategory", QStringLiteral("Select all Categories desired")});

    grpAnd = new QGroupBox(QStringLiteral("And/Or"), this);
    grpAnd->setObjectName(QStringLiteral("grpAnd"));
    cmbOption =
        make_choice(grpAnd, "cmbOption", {QString(), QStringLiteral("And"), QStringLiteral("Or")},
                    QStringLiteral("If selected both Category and Type options must be completed"));
    Label12 =
        new QLabel(QStringLiteral("Hold \"Ctrl\" key down to select multiple entries"), grpAnd);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setWordWrap(true);
    auto* join = new QVBoxLayout(grpAnd);
    join->addWidget(cmbOption);
    join->addWidget(Label12);
    join->addStretch();

    std::tie(grpSubcategory, cmbType, lstType) =
        make_criterion(this, {QStringLiteral("Subcategory"), "grpSubcategory", "cmbType",
                              QStringLiteral("Either include or exclude selected subcategories"),
                              "lstType", QStringLiteral("Select all Subcategories desired")});

    auto* criteria = new QHBoxLayout;
    // Stretch factors 2:1:2 give the two value lists most of the width; stretch 1 below lets the
    // row take the extra height.
    criteria->addWidget(grpCategory, 2);
    criteria->addWidget(grpAnd, 1);
    criteria->addWidget(grpSubcategory, 2);
    layout->addLayout(criteria, 1);

    btnSave = platform::make_button(this, "btnSave", QStringLiteral(" &Save"),
                                    QStringLiteral("Save all changes and close window"));
    btnTest = platform::make_button(this, "btnTest", QStringLiteral("&Test"),
                                    QStringLiteral("Test the criteria. How many questions will be "
                                                   "included?"));
    btnHelp = platform::make_button(this, "btnHelp", QStringLiteral("&Help"),
                                    QStringLiteral("Get help on this screen"));
    btnCancel = platform::make_button(this, "btnCancel", QStringLiteral("&Cancel"),
                                      QStringLiteral("Close screen. Do not save changes."));
    platform::SkinPictures::ask({{btnSave, platform::SkinPicture::Save},
                                 {btnTest, platform::SkinPicture::Test},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnSave, btnTest, btnHelp, btnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
}

void FilterTestEditor::fill_on_showing() {
    // Every control is reset before any read back, so a window reused for another test keeps
    // nothing of the previous one.
    txtName->clear();
    for (QComboBox* combo : {cmbCategory, cmbOption, cmbType})
        combo->setCurrentIndex(-1);
    // Values come from the catalogue for this test's key_test and are reloaded on each showing, so
    // they follow question changes.
    fill_values(lstCategory, QStringLiteral("category"));
    fill_values(lstType, QStringLiteral("type"));
    // The last built clause and count are cleared so nothing from an earlier showing reaches
    // write_test.
    m_clause.clear();
    m_count = 0;
    // Only when changing an existing test; it runs after the lists are filled because
    // select_values matches items by their text.
    if (m_change)
        read_back();
}

void FilterTestEditor::fill_values(QListWidget* list, const QString& column) {
    list->clear();
    list->addItems(m_catalogue.filter_values(m_test.key_test, column));
}

void FilterTestEditor::read_back() {
    txtName->setText(m_test.name);
    const std::optional<QString> clause = m_catalogue.stored_filter(m_test.key);
    // With no stored clause only the name is restored and all criteria stay unset.
    if (!clause)
        return;
    // A stored text that does not follow the grammar selects nothing; saving replaces it.
    const auto choice = store::parse_filter_clause(*clause);
    if (!choice)
        return;
    // And selects index 1 and Or index 2; None leaves the join at -1, unset.
    if (choice->join != store::FilterJoin::None)
        cmbOption->setCurrentIndex(choice->join == store::FilterJoin::And ? 1 : 2);
    if (choice->category.set) {
        cmbCategory->setCurrentIndex(choice->category.exclude ? 2 : 1);
        select_values(lstCategory, choice->category.values);
    }
    if (choice->type.set) {
        cmbType->setCurrentIndex(choice->type.exclude ? 2 : 1);
        select_values(lstType, choice->type.values);
    }
}

// Each listed value is selected exactly when the stored list holds its text; a stored value no
// longer listed is dropped.
void FilterTestEditor::select_values(QListWidget* list, const QStringList& values) {
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSelected(values.contains(list->item(row)->text()));
}

// Mirrors read_back's mapping: category "Is not one of" with A and B selected gives {set, exclude,
// {A, B}}. An unset join leaves choice.join at its default.
store::FilterChoice FilterTestEditor::current_choice() const {
    store::FilterChoice choice;
    choice.category = {is_set(cmbCategory), cmbCategory->currentIndex() == 2,
                       selected_values(lstCategory)};
    choice.type = {is_set(cmbType), cmbType->currentIndex() == 2, selected_values(lstType)};
    if (is_set(cmbOption))
        choice.join =
            cmbOption->currentIndex() == 1 ? store::FilterJoin::And : store::FilterJoin::Or;
    return choice;
}

// Returns false so each check can return the refusal directly.
bool FilterTestEditor::refuse(const QString& text, QWidget* focus) {
    Dialogs::message(this, QStringLiteral("Error"), text, platform::MsgIcon::Error, platform::Ok);
    focus_field(focus);
    return false;
}

bool FilterTestEditor::check_filter_entries() {
    // The name is trimmed in the field itself, so the checked, compared and saved name has no edge
    // spaces; " a " becomes "a" and is refused as 1 character.
    txtName->setText(txtName->text().trimmed());
    if (txtName->text().size() < 2)
        return refuse(QStringLiteral("You must enter at least 2 characters for the test name"),
                      txtName);
    // The checks run in this order, so only the first failing one is reported and focused.
    if (is_set(cmbCategory) && lstCategory->selectedItems().isEmpty())
        return refuse(QStringLiteral("Select the Categories or deselect this combo box\nTo "
                                     "deselect the combo box select the blank entry"),
                      cmbCategory);
    if (is_set(cmbType) && lstType->selectedItems().isEmpty())
        return refuse(QStringLiteral("Select the Subcategory or deselect this combo box\nTo "
                                     "deselect the combo box select the blank entry"),
                      cmbType);
    // A join needs both sections set; it is refused even if only one is missing.
    if (is_set(cmbOption) && (!is_set(cmbCategory) || !is_set(cmbType)))
        return refuse(QStringLiteral("Choosing \"And/Or\" option means both Category and "
                                     "Subcategory sections must be completed.\nComplete the "
                                     "missing options or deselect this combo box\nTo deselect "
                                     "the combo box select the blank entry"),
                      cmbOption);
    // At least one section must be set; focus goes to the category choice.
    if (!is_set(cmbCategory) && !is_set(cmbType))
        return refuse(QStringLiteral("You must choose some testing criteria.\nPlease choose "
                                     "Category and/or Subcategory options."),
                      cmbCategory);
    return true;
}

// The clause is built from the current controls; if filter_count fails, this returns false without
// a message and leaves m_clause and m_count unchanged.
bool FilterTestEditor::build_filter() {
    const store::BuiltFilter built = store::build_filter_clause(current_choice());
    const std::optional<int> count = m_catalogue.filter_count(m_test.key_test, built.clause);
    if (!count)
        return false;
    // Stored even when the count is under 3, but then the result is false so Save stops.
    m_clause = built.clause;
    m_count = *count;
    // At least 3 active questions are needed; a count of 2 shows the adjust message and returns
    // false.
    if (m_count >= 3) {
        Dialogs::message(this, QStringLiteral("Test Successful"),
                         count_text(built.description, m_count), platform::MsgIcon::Information,
                         platform::Ok);
        return true;
    }
    Dialogs::message(this, QStringLiteral("Please Adjust"),
                     count_text(built.description, m_count) +
                         QStringLiteral("\nA valid test must have at least 3 active "
                                        "questions\nTry again\n\n"),
                     platform::MsgIcon::Error, platform::Ok);
    return false;
}

void FilterTestEditor::btnTestClick() {
    if (check_filter_entries())
        build_filter();
}

void FilterTestEditor::btnSaveClick() {
    // Save rebuilds and recounts instead of trusting an earlier Test click, so changes made after
    // Test are always counted.
    if (!check_filter_entries() || !build_filter())
        return;
    // An empty result is reported as too many filter options.
    const auto stored = store::split_filter_clause(m_clause);
    if (!stored) {
        Dialogs::message(this, QStringLiteral("Error"),
                         QStringLiteral("Sorry, your test has too many filter options.\nTry "
                                        "adjusting your Category/Subcategory selection"),
                         platform::MsgIcon::Error, platform::Ok);
        return;
    }
    // The name is checked only after the criteria pass, so criteria errors are shown first.
    if (name_taken(txtName->text())) {
        refuse(QStringLiteral("There is already a test with the same name.\nPlease enter a "
                              "different name"),
               txtName);
        return;
    }
    // saved is emitted and the window closed only when the write succeeds; otherwise it stays open
    // with its entries.
    if (write_test(*stored)) {
        emit saved();
        close();
    }
}

// saves_as_new chooses insert or update; the update also passes m_test.key to name the row it
// replaces.
bool FilterTestEditor::write_test(const store::StoredFilter& stored) {
    const QString name = txtName->text();
    return bool(
        saves_as_new(name)
            ? m_catalogue.insert_filter_test(name, m_test.key_test, m_count, stored)
            : m_catalogue.update_filter_test(name, m_test.key_test, m_count, stored, m_test.key));
}
