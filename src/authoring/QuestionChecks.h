#pragma once

#include "authoring/QuestionRow.h"

#include <QString>

class QComboBox;
class QWidget;

namespace store {
class GroupCatalogue;
}

// Routines shared by the question editors (custom keys and scenario questions).
namespace authoring {

// True when the questions of `mode` already have one named `name`, letter case aside in
// every script (the database's text comparison); says so in an error box.
bool question_name_exists(store::GroupCatalogue& catalogue, QWidget* parent, ListMode mode,
                          const QString& name);

// What becomes of a question saved under a name other than the one it opened with.
enum class NameChange { Refused, Accepted, SaveAsNew };

// Checks a question's name before a save: unchanged, or new and free, is accepted; a
// changed name of a stored question asks whether to rename it or save a new question.
NameChange check_question_name(store::GroupCatalogue& catalogue, QWidget* parent, ListMode mode,
                               const QString& name, const QString& opening_name);

enum class CategoryList { Category, Subcategory };

// Asks for a new entry of a category or subcategory list and selects it, adding it in
// its sorted place unless the list has it already.
void new_category(QWidget* parent, QComboBox& list, CategoryList kind);

// Fills a category and a subcategory list from the distinct values of the questions of
// `mode`; neither list has a selection afterwards.
void load_category_lists(store::GroupCatalogue& catalogue, ListMode mode, QComboBox& categories,
                         QComboBox& subcategories);

// Selects the entry equal to `text`, letter case aside in every script; no selection when
// there is none.
void select_entry(QComboBox& list, const QString& text);

} // namespace authoring
