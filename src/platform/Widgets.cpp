#include "platform/Widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace platform {

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

QTableWidget* make_row_grid(QWidget* parent, const char* name, const QString& hint) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setToolTip(hint);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setTabKeyNavigation(false);
    return grid;
}

void dress_text_label(QLabel* label, const QString& name, QFont font, const QColor& colour) {
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace platform
