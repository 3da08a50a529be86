/*
 * Grabs and releases the keyboard for one window, kept in a guarded pointer that all three
 * functions share.
 */
#include "platform/SystemKeys.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
QPointer<QWidget>& grab_owner() {
    static QPointer<QWidget> w;
    return w;
}
} // namespace

bool SystemKeys::off(QWidget* window) {
    // Recorded even when the grab fails, so owner() still names the window to try again.
    grab_owner() = window;
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || !handle->isExposed())
        return false;
    const bool grabbed = handle->setKeyboardGrabEnabled(true);
    if (!grabbed)
        qInfo() << "Keyboard grab refused; system key combinations stay active";
    return grabbed;
}

void SystemKeys::on() {
    // Nothing is released when the window has since been destroyed.
    if (QWidget* w = grab_owner(); w && w->windowHandle())
        w->windowHandle()->setKeyboardGrabEnabled(false);
}

QWidget* SystemKeys::owner() {
    return grab_owner();
}

} // namespace platform
