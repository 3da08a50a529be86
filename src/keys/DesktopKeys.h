#pragma once

#include <QString>

namespace keys {

// Whether an X desktop keeps a combination for itself, so that it never reaches a
// program: Ctrl+Alt+F1..F12 switch consoles, and desktops commonly take Ctrl+Alt+Delete
// (log out) and Ctrl+Alt+Backspace (end the X server). Such a combination cannot be
// asked in a key test on this computer.
bool desktop_keeps(const QString& combination);

// What the capture window says under a combination that cannot be trained here.
QString not_trainable_note();

// What the capture window says under a selection: the note above, or, for Ctrl+Alt
// alone, that a key pressed with them may have been taken (console switching takes the
// F-key's press and release both, so only the modifiers arrive); else nothing.
QString capture_note(const QString& selection, bool trainable);

} // namespace keys
