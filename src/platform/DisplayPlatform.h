#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace platform {

// The Qt platform plugins to ask for, first choice first, or empty to leave the choice to
// Qt. On a Wayland session the X11 plugin (through XWayland) is preferred, because only it
// stamps key events on the monotonic clock and lets a runner grab the keyboard; a
// QT_QPA_PLATFORM set by the user always wins.
QString preferred_qt_platform(const QProcessEnvironment& environment);

// The sentence a run's instructions add on a platform that never grants a keyboard grab,
// where the desktop's own key combinations stay active during the run; empty elsewhere.
QString desktop_shortcuts_note(const QString& platform_name);

} // namespace platform
