#pragma once

#include "platform/VirtualKeys.h"

namespace platform {

// One key press or release as a window that takes combinations sees it.
struct KeyStroke {
    int vk = 0;              // Windows virtual-key code, 0 when the key has none
    quint32 key_id = 0;      // tells physical keys apart (scan code where there is one)
    HeldModifiers modifiers; // Shift, Alt and Ctrl held, this key included
    bool press = true;
    bool auto_repeat = false; // a press of a key already held
    qint64 instant_ms = 0;    // when the key moved, on the monotonic clock
};

} // namespace platform
