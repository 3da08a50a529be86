#pragma once

#include "authoring/QuestionRow.h"

#include <QList>
#include <QString>

namespace authoring {

// One item of a question list's sort menu.
struct SortItem {
    QString name; // control name
    QString caption;
    QString order; // ORDER BY text
};

// The ten sort items of the question list window in a mode.
QList<SortItem> question_list_sort_items(ListMode mode);

inline const QString default_question_order = QStringLiteral("displayname ASC");

} // namespace authoring
