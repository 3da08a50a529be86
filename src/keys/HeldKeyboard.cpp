/*
 * Takes and releases the keyboard for windows that take combinations, through the window's key
 * filter and the desktop's system keys. It keeps one program-wide flag saying whether some window
 * holds the keyboard.
 */
#include "keys/HeldKeyboard.h"

#include "platform/KeyFilter.h"
#include "platform/SystemKeys.h"

#include <QGuiApplication>

namespace keys {

namespace {
constexpr int vk_f4 = 115;
// Written by taking and releasing only.
bool held = false;
} // namespace

void take_keyboard(platform::KeyFilter& keys, QWidget* window) {
    take_keys(keys);
    platform::SystemKeys::off(window);
}

void take_keys(platform::KeyFilter& keys) {
    keys.attach();
    held = true;
}

void release_keyboard(platform::KeyFilter& keys) {
    keys.detach();
    platform::SystemKeys::on();
    held = false;
}

bool keyboard_held() {
    return held;
}

void give_back_while_away(QObject* context) {
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, context,
                     [](Qt::ApplicationState state) {
                         // With no window holding the keyboard there is nothing to give back or
                         // take again.
                         if (!held)
                             return;
                         // Taking the keys again goes to the SystemKeys owner, not to the context
                         // object.
                         if (state == Qt::ApplicationActive)
                             platform::SystemKeys::off(platform::SystemKeys::owner());
                         else
                             platform::SystemKeys::on();
                     });
}

bool closes_window(const platform::KeyStroke& stroke) {
    const platform::HeldModifiers& held = stroke.modifiers;
    // Only a first, non-repeat press of Alt+F4 with neither Ctrl nor Shift held counts;
    // Ctrl+Alt+F4 does not.
    return stroke.press && !stroke.auto_repeat && stroke.vk == vk_f4 && held.alt && !held.ctrl &&
           !held.shift;
}

} // namespace keys
