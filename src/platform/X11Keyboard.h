#pragma once

#include "platform/VirtualKeys.h"

namespace platform {

// Asks the X server to send a held key as repeated presses without releases (XKB
// detectable auto-repeat), for this program's connection only. Done once; later calls
// return the first answer. False off X or when the server does not support it.
bool use_detectable_auto_repeat();

// What the keyboard layout in use puts on the key of an X key event, given its keycode
// and state as Qt hands them on (nativeScanCode, nativeModifiers). The keymap is read once
// and again only after the server announces a new one. Unknown off X.
LayoutKey x11_layout_key(quint32 keycode, quint32 x_state);

} // namespace platform
