#include "store/ProgramFolder.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace store {

QString shipped_program_folder() {
    const QString exe_dir = QCoreApplication::applicationDirPath();
    // Beside the program in the build tree, in the installation prefix, or where this
    // build generated it (for the build tree's other programs).
    for (const QString& candidate : {exe_dir + "/share/brevik", exe_dir + "/../share/brevik",
                                     QStringLiteral(BREVIK_BUILD_SHIPPED_DIR)})
        if (QFileInfo(candidate).isDir())
            return platform::with_slash(QDir(candidate).canonicalPath());
    return {};
}

QString choose_program_folder(const QStringList& arguments, const QString& shipped) {
    const int flag = arguments.indexOf(QStringLiteral("--program-folder"));
    if (flag >= 0 && flag + 1 < arguments.size())
        return platform::with_slash(QDir(arguments[flag + 1]).absolutePath());
    const QString from_env = qEnvironmentVariable("BREVIK_PROGRAM_FOLDER");
    if (!from_env.isEmpty())
        return platform::with_slash(QDir(from_env).absolutePath());
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/brevik");
    if (!QFileInfo(user).isDir()) {
        if (shipped.isEmpty() || !platform::copy_folder(shipped, user))
            return {};
    }
    return platform::with_slash(user);
}

bool restore_general(const QString& program_folder, const QString& shipped) {
    if (platform::path_exists(program_folder, QStringLiteral("General")) || shipped.isEmpty())
        return false;
    return platform::copy_folder(shipped + QStringLiteral("General"),
                                 program_folder + QStringLiteral("General"));
}

} // namespace store
