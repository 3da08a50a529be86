#include "authoring/KeyEditRules.h"

namespace authoring {

QString combination_caption(const QString& stored) {
    return stored.toUpper() == QLatin1String("NONE") ? no_combination_caption : stored;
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

int sorted_position(const QStringList& entries, const QString& entry) {
    int position = 0;
    while (position < entries.size() &&
           QString::compare(entries[position], entry, Qt::CaseInsensitive) <= 0)
        ++position;
    return position;
}

QStringList category_entries(const QStringList& distinct_values) {
    QStringList entries;
    for (const QString& value : distinct_values)
        entries.insert(sorted_position(entries, value), value);
    if (!entries.contains(none_value, Qt::CaseInsensitive))
        entries.insert(sorted_position(entries, none_value), none_value);
    return entries;
}

NewCategoryOutcome new_category_outcome(const QStringList& entries,
                                        const std::optional<QString>& typed) {
    if (!typed || typed->isEmpty())
        return {};
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].compare(*typed, Qt::CaseInsensitive) == 0)
            return {NewCategoryOutcome::SelectExisting, i, {}};
    QString text = typed->trimmed();
    if (text.isEmpty())
        return {NewCategoryOutcome::RefuseBlank, -1, {}};
    text[0] = text[0].toUpper();
    return {NewCategoryOutcome::Add, -1, text};
}

} // namespace authoring
