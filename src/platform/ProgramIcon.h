#pragma once

#include <QIcon>

namespace platform {

// The program's icon for its windows: the same pictures the desktop shows in its menu.
QIcon program_icon();

} // namespace platform
