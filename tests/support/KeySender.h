#pragma once

// Sends key events through the window-system interface: the path a keyboard's events
// take (shortcut override, then the window, then the focus widget).

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace test_support {

struct Key {
    int qt_key;
    quint32 scan = 0;
    QString text = {};
    bool keypad = false;
};

inline void send_key(QWidget* window, const Key& key, bool press, Qt::KeyboardModifiers mods = {},
                     bool auto_repeat = false, ulong timestamp = 0) {
    QWindow* handle = window->window()->windowHandle();
    if (key.keypad)
        mods |= Qt::KeypadModifier;
    QWindowSystemInterface::handleExtendedKeyEvent(
        handle, timestamp, press ? QEvent::KeyPress : QEvent::KeyRelease, key.qt_key, mods,
        key.scan, 0, 0, key.text, auto_repeat);
    QWindowSystemInterface::flushWindowSystemEvents();
}

inline void press(QWidget* w, const Key& k, Qt::KeyboardModifiers m = {}) {
    send_key(w, k, true, m);
}
inline void release(QWidget* w, const Key& k, Qt::KeyboardModifiers m = {}) {
    send_key(w, k, false, m);
}

// A whole combination: modifiers, then the keys in order, then releases in reverse.
inline Qt::KeyboardModifier modifier_of(const Key& k) {
    switch (k.qt_key) {
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    }
    return Qt::NoModifier;
}

inline void chord(QWidget* w, const QList<Key>& keys) {
    Qt::KeyboardModifiers mods;
    for (const Key& k : keys) {
        mods |= modifier_of(k);
        press(w, k, mods);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        release(w, *it, mods);
        mods &= ~modifier_of(*it);
    }
}

inline const Key ctrl{Qt::Key_Control};
inline const Key shift{Qt::Key_Shift};
inline const Key alt{Qt::Key_Alt};
inline Key letter(char c) {
    return Key{Qt::Key_A + (c - 'A'), 0, QString(QChar(c).toLower())};
}

} // namespace test_support
