#pragma once

#include <QtGlobal>

namespace platform {

// What the platform tells of one key event.
struct KeyEventFacts {
    int qt_key = 0;        // Qt::Key
    bool keypad = false;   // Qt::KeypadModifier was set
    quint32 scan_code = 0; // nativeScanCode(): X keycode (evdev + 8) on xcb/wayland, 0 elsewhere
    bool ctrl = false;     // Ctrl held: Pause is then Break, as Windows reports it
};

// The Windows virtual-key code of a key event, 0 when the key has none.
//
// Keys whose code depends on their position (modifiers, the digit row, punctuation,
// function keys, Print, Pause, locks, navigation) come from the scan code when there
// is one; keypad keys from the Qt key and the keypad flag (Num Lock decides between
// digits and navigation); letters from the Qt key, so they follow a Latin layout. A
// letter of another script (Cyrillic, Greek, Hebrew ...) is named by the Latin letter at
// its place, as Windows names the letter keys of such layouts. Without a scan code a
// table of Qt keys stands in.
int virtual_key(const KeyEventFacts& facts);

// Held modifiers as the recorder needs them.
struct HeldModifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool operator==(const HeldModifiers&) const = default;
};

} // namespace platform
