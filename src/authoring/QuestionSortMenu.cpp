/*
 * A popup menu whose actions carry an ORDER BY text as data and announce it through orderChosen
 * when triggered.
 */
#include "authoring/QuestionSortMenu.h"

QuestionSortMenu::QuestionSortMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("PopupMenu1"));
}

void QuestionSortMenu::set_items(const QList<authoring::SortItem>& items) {
    for (const authoring::SortItem& item : items) {
        // Actions are looked up by control name among direct children, so a second call relabels
        // them instead of adding duplicates.
        QAction* action = findChild<QAction*>(item.name, Qt::FindDirectChildrenOnly);
        if (!action) {
            action = addAction(QString());
            action->setObjectName(item.name);
            connect(action, &QAction::triggered, this,
                    [this, action] { emit orderChosen(action->data().toString()); });
        }
        action->setText(item.caption);
        action->setData(item.order);
    }
}
