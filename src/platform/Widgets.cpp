#include "platform/Widgets.h"

#include <QLabel>
#include <QPushButton>

namespace platform {

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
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
