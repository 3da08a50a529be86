/*
 * Picks the window that stands for the program, then raises it and restores it from the minimized
 * state.
 */
#include "shell/FrontWindow.h"

#include <QApplication>
#include <QWidget>

namespace shell {

QWidget* window_to_front(QWidget* main_window) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (main_window && main_window->isVisible())
        return main_window;
    // Popups and tooltips are not counted; with no visible window, main_window is returned anyway.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return w;
    return main_window;
}

void bring_to_front(QWidget* window) {
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace shell
