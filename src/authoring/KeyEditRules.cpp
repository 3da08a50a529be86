/*
 * Rules of the question editors kept apart from any widget: the caption for a stored combination,
 * whether a combination names a key, the message about missing required fields, and how category
 * lists are ordered and extended. Every function works only on its arguments. category_entries and
 * the placement of a new category both rely on sorted_position, so a list built by one stays in
 * the order the other inserts into.
 */
#include "authoring/KeyEditRules.h"

#include "store/CaseFolding.h"

#include <algorithm>

namespace authoring {

QString combination_caption(const QString& stored) {
    // Upper-cased before comparing, so "None", "none" and "NONE" all show the caption.
    return stored.toUpper() == QLatin1String("NONE") ? no_combination_caption : stored;
}

bool names_a_key(const QString& combination) {
    static const QStringList modifiers{QStringLiteral("Ctrl"), QStringLiteral("Alt"),
                                       QStringLiteral("Shift")};
    // "Ctrl+Alt" splits into Ctrl and Alt and gives false; "Ctrl+F9" gives true; an empty text has
    // no parts and gives false. The modifier test is case-sensitive, so "ctrl" counts as a key.
    const QStringList parts = combination.split('+', Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(),
                       [](const QString& part) { return !modifiers.contains(part); });
}

RequiredFieldsReport required_fields_report(const QString& name, const QString& category,
                                            const QString& subcategory) {
    // Tested from the last field to the first, each in front of the others, so the
    // report reads top to bottom and the first missing field ends up focused.
    RequiredFieldsReport report;
    if (subcategory.trimmed().isEmpty()) {
        report.text = QStringLiteral("A subcategory must be specified");
        report.focus = MissingField::Subcategory;
    }
    if (category.trimmed().isEmpty()) {
        report.text.prepend(QStringLiteral("A category must be specified\n"));
        report.focus = MissingField::Category;
    }
    if (name.trimmed().isEmpty()) {
        report.text.prepend(QStringLiteral("A question name must be specified\n"));
        report.focus = MissingField::Name;
    }
    if (!report.text.isEmpty())
        report.text.prepend(QStringLiteral("The following were not completed properly:\n"));
    return report;
}

// A linear scan past every entry that compare_names does not place after `entry`, so the list is
// assumed sorted already and a new entry lands after entries equal to it.
int sorted_position(const QStringList& entries, const QString& entry) {
    int position = 0;
    while (position < entries.size() && store::compare_names(entries[position], entry) <= 0)
        ++position;
    return position;
}

QStringList category_entries(const QStringList& distinct_values) {
    QStringList entries;
    // Insertion one value at a time keeps the list sorted; equal values are all kept.
    for (const QString& value : distinct_values)
        entries.insert(sorted_position(entries, value), value);
    const bool has_none = std::any_of(entries.begin(), entries.end(), [](const QString& e) {
        return store::same_name(e, none_value);
    });
    // "None" is added only when no entry equals it by same_name, so a stored "NONE" is not
    // doubled.
    if (!has_none)
        entries.insert(sorted_position(entries, none_value), none_value);
    return entries;
}

NewCategoryOutcome new_category_outcome(const QStringList& entries,
                                        const std::optional<QString>& typed) {
    // Nothing happens when no text came back or it is empty.
    if (!typed || typed->isEmpty())
        return {};
    // The untrimmed text is compared, so an entry equal to it is selected before any trimming.
    for (int i = 0; i < entries.size(); ++i)
        if (store::same_name(entries[i], *typed))
            return {NewCategoryOutcome::SelectExisting, i, {}};
    QString text = typed->trimmed();
    if (text.isEmpty())
        return {NewCategoryOutcome::RefuseBlank, -1, {}};
    // Trimmed text is non-empty here, so the first character exists; "office" becomes "Office" and
    // the rest is kept as typed.
    text[0] = text[0].toUpper();
    return {NewCategoryOutcome::Add, -1, text};
}

} // namespace authoring
