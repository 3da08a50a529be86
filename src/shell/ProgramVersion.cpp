/*
 * Returns the BREVIK_VERSION macro, which the build defines, as a QString.
 */
#include "shell/ProgramVersion.h"

namespace shell {

QString program_version() {
    return QStringLiteral(BREVIK_VERSION);
}

} // namespace shell
