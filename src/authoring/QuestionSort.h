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

// One sort order serves both kinds of question. Custom keys have a combination where
// scenarios have a kind, so an order on either column means the other in the other mode.
QString order_for_mode(const QString& order, ListMode mode);

inline const QString default_question_order = QStringLiteral("displayname ASC");

} // namespace authoring
