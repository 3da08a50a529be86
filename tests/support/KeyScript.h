#pragma once

// Key strokes written as text: "+Ctrl +A -A -Ctrl" presses Ctrl, presses A, releases A,
// releases Ctrl, each sent through the keyboard's path with the modifiers then held;
// "*A" is a repeat of A held down.

#include "support/KeySender.h"

#include <QStringList>

namespace test_support {

inline Key key_named(const QString& name) {
    static const QHash<QString, int> named{{"Ctrl", Qt::Key_Control},
                                           {"Shift", Qt::Key_Shift},
                                           {"Alt", Qt::Key_Alt},
                                           {"Print", Qt::Key_Print},
                                           {"Delete", Qt::Key_Delete},
                                           {"Backspace", Qt::Key_Backspace},
                                           {"Escape", Qt::Key_Escape},
                                           {"Enter", Qt::Key_Return},
                                           {"Space", Qt::Key_Space},
                                           // A key without a name in the key table.
                                           {"Unnamed", Qt::Key_Massyo}};
    if (named.contains(name))
        return Key{named.value(name)};
    if (name.size() > 1 && name.startsWith('F'))
        return Key{Qt::Key_F1 + name.mid(1).toInt() - 1};
    return letter(name.at(0).toLatin1());
}

inline void play(QWidget* window, const QString& script) {
    Qt::KeyboardModifiers mods;
    for (const QString& token : script.split(' ', Qt::SkipEmptyParts)) {
        const bool down = !token.startsWith('-');
        const Key key = key_named(token.mid(1));
        if (down)
            mods |= modifier_of(key);
        send_key(window, key, down, mods, token.startsWith('*'));
        if (!down)
            mods &= ~modifier_of(key);
    }
}

} // namespace test_support
