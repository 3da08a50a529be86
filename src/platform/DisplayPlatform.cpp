/*
 * Chooses which Qt platform plugins to request from the session's environment variables, and gives
 * the sentence that warns the desktop's own shortcuts stay live when a Wayland plugin runs.
 */
#include "platform/DisplayPlatform.h"

namespace platform {

QString preferred_qt_platform(const QProcessEnvironment& environment) {
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const bool wayland_session =
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
        environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
    if (!wayland_session)
        return {};
    // Wayland stays as the fallback should XWayland not answer.
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return QStringLiteral("xcb;wayland");
    // Example: with WAYLAND_DISPLAY set and DISPLAY empty the result is "wayland"; with both set
    // it is "xcb;wayland" instead.
    return QStringLiteral("wayland");
}

QString desktop_shortcuts_note(const QString& platform_name) {
    if (!platform_name.startsWith(QLatin1String("wayland")))
        return {};
    return QStringLiteral("This desktop does not let Brevik hold the system keys: its own "
                          "shortcuts stay active during the test.");
}

} // namespace platform
