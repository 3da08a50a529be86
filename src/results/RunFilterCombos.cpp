/*
 * Builds the named combo boxes for the run filters. Each item pairs a caption with the value that
 * callers read as the filter.
 */
#include "results/RunFilterCombos.h"

#include <QComboBox>

namespace results {

QComboBox* make_combo(QWidget* parent, const char* name,
                      const QList<std::pair<QString, QVariant>>& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    for (const auto& [text, value] : items)
        combo->addItem(text, value);
    return combo;
}

QComboBox* make_mode_combo(QWidget* parent) {
    // "Practice and test" carries an empty string as its value; the other two carry the mode's
    // name.
    return make_combo(parent, "cmbMode",
                      {{QStringLiteral("Practice and test"), QString()},
                       {QStringLiteral("Practice"), QStringLiteral("Practice")},
                       {QStringLiteral("Test"), QStringLiteral("Test")}});
}

// The desk keeps its figures for periods of up to 31 days (DeskFigures' desk_days_kept).
QComboBox* make_days_combo(QWidget* parent) {
    QComboBox* combo = make_combo(parent, "cmbDays",
                                  {{QStringLiteral("Last 7 days"), 7},
                                   {QStringLiteral("Last 30 days"), 30},
                                   {QStringLiteral("All days"), 0}});
    // Index 2 is "All days", whose value is 0, so the days filter starts on all days.
    combo->setCurrentIndex(2);
    return combo;
}

} // namespace results
