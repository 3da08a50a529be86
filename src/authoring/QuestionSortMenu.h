#pragma once

#include "authoring/QuestionSort.h"

#include <QMenu>

// The sort menu of a question grid: one item per sort order, each announcing its
// ORDER BY text when chosen.
class QuestionSortMenu : public QMenu {
    Q_OBJECT
public:
    explicit QuestionSortMenu(QWidget* parent = nullptr);

    // Sets the items' captions and orders; the items keep their control names.
    void set_items(const QList<authoring::SortItem>& items);

signals:
    void orderChosen(const QString& order);
};
