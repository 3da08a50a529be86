/*
 * Gathers the window icon from three bundled pictures, one per pixel size.
 */
#include "platform/ProgramIcon.h"

namespace platform {

QIcon program_icon() {
    QIcon icon;
    for (const int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace platform
