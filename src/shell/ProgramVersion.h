#pragma once

#include <QString>

namespace shell {

// The program's four-part version, major.minor.release.build, as the build set it.
QString program_version();

} // namespace shell
