#pragma once

class QWidget;

namespace platform {

// Blocks the desktop's own key combinations (window switching and the like) while a
// window takes combinations, by grabbing the keyboard for that window. The grab can be
// refused (another client holds one; never granted on Wayland): the program then runs
// without blocking, and the result says so.
class SystemKeys {
public:
    static bool off(QWidget* window);
    static void on();
    // The window that asked for the grab, for giving it back on focus changes.
    static QWidget* owner();
};

} // namespace platform
