#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class QComboBox;
class QWidget;

namespace results {

// A combo box named `name` offering `items` (caption, value).
QComboBox* make_combo(QWidget* parent, const char* name,
                      const QList<std::pair<QString, QVariant>>& items);

// The filters a trader's progress and the desk view share, so the two count the same runs:
// cmbMode (practice, test or both; the mode as its value) and cmbDays (the last 7 or 30
// days, or all days as 0; all chosen).
QComboBox* make_mode_combo(QWidget* parent);
QComboBox* make_days_combo(QWidget* parent);

} // namespace results
