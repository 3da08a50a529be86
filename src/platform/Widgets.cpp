#include "platform/Widgets.h"

#include <QPushButton>

namespace platform {

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

} // namespace platform
