#include "platform/HintSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>

namespace platform {

namespace {
bool g_enabled = true;
HintSwitch* filter() {
    static HintSwitch* f = nullptr;
    if (!f) {
        f = new HintSwitch;
        qApp->installEventFilter(f);
    }
    return f;
}
} // namespace

void HintSwitch::set_enabled(bool on) {
    filter();
    g_enabled = on;
    if (!on)
        QToolTip::hideText();
}

bool HintSwitch::enabled() {
    return g_enabled;
}

bool HintSwitch::eventFilter(QObject*, QEvent* event) {
    return event->type() == QEvent::ToolTip && !g_enabled;
}

} // namespace platform
