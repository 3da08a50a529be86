#include "platform/WindowRules.h"

#include "platform/WindowGeometry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

bool has_frame(const QWidget* w) {
    return !w->windowFlags().testFlag(Qt::FramelessWindowHint) && w->windowType() != Qt::Popup &&
           w->windowType() != Qt::ToolTip && w->windowType() != Qt::SplashScreen;
}

// The window manager's frame around a window. Before it is first mapped nobody knows it:
// the frame of a window already on the screen is the best guess.
QMargins frame_margins(const QWidget* window) {
    if (!has_frame(window))
        return {};
    if (const QWindow* own = window->windowHandle(); own && !own->frameMargins().isNull())
        return own->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && has_frame(other) && other->windowHandle() &&
            !other->windowHandle()->frameMargins().isNull())
            return other->windowHandle()->frameMargins();
    return {};
}

QScreen* screen_of(const QWidget* window) {
    const QPoint centre = window->pos() + window->rect().center();
    if (window->testAttribute(Qt::WA_Moved))
        if (QScreen* s = QGuiApplication::screenAt(centre))
            return s;
    return window->screen();
}

bool takes_part(const QWidget* w) {
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false; // placed by Qt itself
    default:
        return !(w->windowState() &
                 (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }
}

} // namespace

void WindowRules::install() {
    static QPointer<WindowRules> rules;
    if (rules || !qApp)
        return;
    rules = new WindowRules(qApp);
    qApp->installEventFilter(rules);
}

void WindowRules::fit_to_screen(QWidget* window) {
    const QScreen* screen = screen_of(window);
    if (!screen || !takes_part(window))
        return;
    const QMargins m = frame_margins(window);
    const QSize frame_extra(m.left() + m.right(), m.top() + m.bottom());
    const bool placed = window->testAttribute(Qt::WA_Moved);
    // For a window, pos() and move() are its frame's corner.
    const QRect frame(window->pos(), window->size() + frame_extra);
    const QRect fitted =
        fit_frame(frame, window->minimumSize() + frame_extra, screen->availableGeometry(), placed);
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - frame_extra);
    if (placed && fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

bool WindowRules::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        m_keyboard_last = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_keyboard_last = false;
        break;
    case QEvent::Show:
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
            shown(w);
        break;
    case QEvent::WindowStateChange:
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && w->isWindow() && w->isModal() && w->isMinimized())
            restore(w);
        break;
    default:
        break;
    }
    return false;
}

void WindowRules::shown(QWidget* window) {
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        if (m_keyboard_last)
            activate_first_item(menu);
        return;
    }
    fit_to_screen(window);
    // A window may size itself as it shows (a message box does): looked at again after.
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible())
            fit_to_screen(window);
    });
}

// After the menu has finished opening, which starts it with no item active.
void WindowRules::activate_first_item(QMenu* menu) {
    QTimer::singleShot(0, menu, [menu] {
        if (!menu->isVisible() || menu->activeAction())
            return;
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                menu->setActiveAction(a);
                return;
            }
    });
}

// Later, not inside the window system's own change of state.
void WindowRules::restore(QWidget* window) {
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible() || !window->isMinimized())
            return;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    });
}

} // namespace platform
