#pragma once

#include <QtGlobal>

namespace platform {

// What the keyboard layout in use puts on one key, read from the display server where
// it tells (X); unknown elsewhere, where the Qt key stands in.
struct LayoutKey {
    bool known = false;
    char32_t unshifted = 0;    // the character of the key's first shift level, 0 for none
    bool latin_letters = true; // the layout writes Latin letters (AZERTY, QWERTZ, Dvorak ...)
    bool us_based = false;     // the US layout or one of its variants (Dvorak, Colemak ...)
};

// What the platform tells of one key event.
struct KeyEventFacts {
    int qt_key = 0;        // Qt::Key
    bool keypad = false;   // Qt::KeypadModifier was set
    quint32 scan_code = 0; // nativeScanCode(): X keycode (evdev + 8) on xcb/wayland, 0 elsewhere
    bool ctrl = false;     // Ctrl held: Pause is then Break, as Windows reports it
    LayoutKey layout = {};
};

// The Windows virtual-key code of a key event, 0 when the key has none. It depends on the
// key and the layout, never on Shift, AltGr, Ctrl or Caps Lock.
//
// Keypad keys come from the Qt key and the keypad flag (Num Lock decides between digits
// and navigation); the keypad's decimal key is the decimal key whether the layout types
// "." or "," there. Where the layout is known, a key is named from what its first shift
// level carries: on a layout of another script (Cyrillic, Greek, Thai ...) the 26 letter
// places take the US letter at that place, whatever they carry; a Latin letter names its
// key; the keys that type + , - . are the four codes Windows keeps on every layout; on US
// layouts and their variants the other punctuation keys go by the character they type.
// The digit row and every other key go by their place. Where the layout is not known,
// letters follow the Qt key and a table of Qt keys stands in for keys without a scan code.
int virtual_key(const KeyEventFacts& facts);

// The letter key code ('A' to 'Z') a character names, 0 for any other character. Either
// case counts; the Turkish dotless i is I, as its capital is.
int letter_key(char32_t c);

// Held modifiers as the recorder needs them.
struct HeldModifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool operator==(const HeldModifiers&) const = default;
};

} // namespace platform
