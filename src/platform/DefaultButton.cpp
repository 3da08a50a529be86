#include "platform/DefaultButton.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {
bool is_enter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

DefaultButton::DefaultButton(QWidget* window, QPushButton* button)
    : QObject(window), m_window(window) {
    set_button(button);
    leave_enter_to_window();
    window->installEventFilter(this);
}

DefaultButton* DefaultButton::install(QWidget* window, QPushButton* button) {
    return new DefaultButton(window, button);
}

void DefaultButton::set_button(QPushButton* button) {
    if (m_button)
        m_button->setDefault(false);
    m_button = button;
    if (m_button)
        m_button->setDefault(true);
}

// A button that presses itself on Enter only while focused would, in a dialog, become the
// dialog's default once it had the focus; so buttons leave Enter to the window, which
// presses the focused one.
void DefaultButton::leave_enter_to_window() {
    for (QPushButton* b : m_window->findChildren<QPushButton*>())
        if (b->window() == m_window)
            b->setAutoDefault(false);
}

// The window sees a key press only when the focused control left it unhandled.
bool DefaultButton::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) {
        leave_enter_to_window(); // buttons made after the window
        return false;
    }
    if (event->type() != QEvent::KeyPress || !is_enter(static_cast<QKeyEvent*>(event)))
        return false;
    // The window's own focus: the key came from there, whether or not the window is
    // the active one.
    QWidget* focus = m_window->focusWidget();
    if (auto* focused = qobject_cast<QPushButton*>(focus)) {
        if (focused->isEnabled())
            focused->click();
        return true;
    }
    // A list announces Enter on its row as activation and still passes the key on.
    if (qobject_cast<QAbstractItemView*>(focus))
        return true;
    if (m_button && m_button->isEnabled() && m_button->isVisible())
        m_button->click();
    return true;
}

} // namespace platform
