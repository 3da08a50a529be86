#include "platform/X11Keyboard.h"

#include <QGuiApplication>

// After Qt: Xlib's macros (KeyPress, None, Bool ...) would clash with Qt's names.
#include <X11/XKBlib.h>

namespace platform {

namespace {
bool ask_server() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    int supported = 0;
    return XkbSetDetectableAutoRepeat(display, 1, &supported) && supported;
}
} // namespace

bool use_detectable_auto_repeat() {
    static const bool on = ask_server();
    return on;
}

} // namespace platform
