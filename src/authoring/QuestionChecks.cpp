/*
 * Editor routines that join catalogue queries, message boxes and combo boxes. The name checks ask
 * the catalogue whether a name is taken and, for a renamed stored question, let the user choose
 * between renaming and saving a new question. The category helpers read a combo box's entries,
 * hand them to the rules of KeyEditRules and apply the outcome to the same box, so indices from
 * those rules match the box's items.
 */
#include "authoring/QuestionChecks.h"

#include "authoring/KeyEditRules.h"
#include "platform/Dialogs.h"
#include "store/CaseFolding.h"
#include "store/GroupCatalogue.h"

#include <QComboBox>
#include <algorithm>

namespace authoring {

namespace {
// Entries come out in the box's item order, which keeps positions computed from them valid for the
// box.
QStringList entries_of(const QComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.itemText(i);
    return entries;
}

} // namespace

bool question_name_exists(store::GroupCatalogue& catalogue, QWidget* parent, ListMode mode,
                          const QString& name) {
    // The catalogue answers; the error box is shown only when the name is taken.
    const bool exists = catalogue.question_name_taken(mode, name);
    if (exists)
        platform::Dialogs::message(parent, QStringLiteral("Error"),
                                   QStringLiteral("Sorry, there is a question with that name "
                                                  "already defined.\nPlease enter a different "
                                                  "name."),
                                   platform::MsgIcon::Error, platform::Ok);
    return exists;
}

NameChange check_question_name(store::GroupCatalogue& catalogue, QWidget* parent, ListMode mode,
                               const QString& name, const QString& opening_name) {
    // An exact comparison, so a name changed only in letter case goes on to the checks below.
    if (name == opening_name)
        return NameChange::Accepted;
    if (question_name_exists(catalogue, parent, mode, name))
        return NameChange::Refused;
    // An empty opening name is taken as a question not yet stored, which has nothing to rename.
    if (opening_name.isEmpty())
        return NameChange::Accepted;
    const int answer = platform::Dialogs::message(
        parent, QStringLiteral("Rename Question?"),
        QStringLiteral("You have changed the name of the question.\nYou have two choices.\nClick "
                       "\"Yes\" to rename this question\nClick \"No\" to create this as a new "
                       "question\n"),
        platform::MsgIcon::None, platform::Yes | platform::No);
    // Any answer other than Yes saves a new question.
    return answer == platform::Yes ? NameChange::Accepted : NameChange::SaveAsNew;
}

void new_category(QWidget* parent, QComboBox& list, CategoryList kind) {
    const bool category = kind == CategoryList::Category;
    const auto typed = platform::Dialogs::input(
        parent, category ? QStringLiteral("New Category") : QStringLiteral("New Subcategory"),
        category ? QStringLiteral("Please enter the new category")
                 : QStringLiteral("Please enter the new subcategory"),
        QString());
    // Read after the dialog closes and used for both the outcome and the position, so the index
    // selected is that of the box as it stands.
    const QStringList entries = entries_of(list);
    const NewCategoryOutcome outcome = new_category_outcome(entries, typed);
    switch (outcome.kind) {
    case NewCategoryOutcome::Nothing:
        return;
    case NewCategoryOutcome::SelectExisting:
        list.setCurrentIndex(outcome.index);
        return;
    case NewCategoryOutcome::RefuseBlank:
        platform::Dialogs::message(
            parent, category ? QStringLiteral("New Category") : QStringLiteral("New Subcategory"),
            category ? QStringLiteral("A category cannot consist of spaces only.")
                     : QStringLiteral("A subcategory cannot consist of spaces only."),
            platform::MsgIcon::Error, platform::Ok);
        return;
    case NewCategoryOutcome::Add: {
        // Computed on the entries before insertion, which is where the new item goes in the box.
        const int position = sorted_position(entries, outcome.text);
        list.insertItem(position, outcome.text);
        list.setCurrentIndex(position);
        return;
    }
    }
}

void load_category_lists(store::GroupCatalogue& catalogue, ListMode mode, QComboBox& categories,
                         QComboBox& subcategories) {
    categories.clear();
    subcategories.clear();
    const store::GroupCatalogue::CategoryValues values = catalogue.category_values(mode);
    categories.addItems(category_entries(values.categories));
    subcategories.addItems(category_entries(values.subcategories));
    // An index of -1 leaves the box with no selection until the editor picks one.
    categories.setCurrentIndex(-1);
    subcategories.setCurrentIndex(-1);
}

void select_entry(QComboBox& list, const QString& text) {
    const QStringList entries = entries_of(list);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const QString& e) { return store::same_name(e, text); });
    // The first entry equal by same_name is selected; with none, -1 clears the selection.
    list.setCurrentIndex(found == entries.end() ? -1 : int(found - entries.begin()));
}

} // namespace authoring
