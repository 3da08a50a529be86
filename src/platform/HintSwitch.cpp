#include "platform/HintSwitch.h"

#include <QApplication>
#include <QEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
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
    if (on)
        return;
    QToolTip::hideText();
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QStatusBar* bar : w->findChildren<QStatusBar*>())
            bar->clearMessage();
}

bool HintSwitch::enabled() {
    return g_enabled;
}

// Hints are both the pop-up tips and the status-bar lines of menu items; an empty status
// line still passes, so a shown line is cleared.
bool HintSwitch::eventFilter(QObject*, QEvent* event) {
    if (g_enabled)
        return false;
    if (event->type() == QEvent::ToolTip)
        return true;
    return event->type() == QEvent::StatusTip &&
           !static_cast<QStatusTipEvent*>(event)->tip().isEmpty();
}

} // namespace platform
