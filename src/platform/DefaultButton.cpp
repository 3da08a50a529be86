#include "platform/DefaultButton.h"

#include <QAbstractItemView>
#include <QApplication>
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
    : QObject(window), m_button(button) {
    m_button->setDefault(true);
    // Outside a dialog Qt lets a focused button ignore Enter; here it presses itself.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        b->setAutoDefault(true);
    window->installEventFilter(this);
}

void DefaultButton::install(QWidget* window, QPushButton* button) {
    new DefaultButton(window, button);
}

// The window sees a key press only when the focused control left it unhandled.
bool DefaultButton::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !is_enter(static_cast<QKeyEvent*>(event)))
        return false;
    // A list announces Enter on its row as activation and still passes the key on.
    if (qobject_cast<QAbstractItemView*>(QApplication::focusWidget()))
        return true;
    if (m_button->isEnabled() && m_button->isVisible())
        m_button->click();
    return true;
}

} // namespace platform
