#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace authoring {

// The combination button's caption while a custom key has no combination.
inline const QString no_combination_caption = QStringLiteral("Click to Choose");
// Stored for a custom key without a combination, and offered as a category when none exists.
inline const QString none_value = QStringLiteral("None");

// The caption of the combination button for a stored combination.
QString combination_caption(const QString& stored);

// Whether a combination holds a key a test can ask for: not modifiers alone, and not the
// empty text of a key without a name.
bool names_a_key(const QString& combination);

// Which required field of a question is missing, the first one to be focused.
enum class MissingField { None, Name, Category, Subcategory };

struct RequiredFieldsReport {
    QString text; // empty when everything is there
    MissingField focus = MissingField::None;
};

RequiredFieldsReport required_fields_report(const QString& name, const QString& category,
                                            const QString& subcategory);

// The entries of a category or subcategory list from the distinct values of its column:
// "None" is always offered, and the entries are in alphabetical order, case aside.
QStringList category_entries(const QStringList& distinct_values);

// Where a new entry goes in a list kept in alphabetical order, case aside.
int sorted_position(const QStringList& entries, const QString& entry);

// What a typed new category or subcategory does to its list.
struct NewCategoryOutcome {
    enum Kind { Nothing, SelectExisting, Add, RefuseBlank } kind = Nothing;
    int index = -1; // SelectExisting: the entry to select
    QString text;   // Add: the entry to add
};

NewCategoryOutcome new_category_outcome(const QStringList& entries,
                                        const std::optional<QString>& typed);

} // namespace authoring
