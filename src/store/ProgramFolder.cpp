#include "store/ProgramFolder.h"

#include "platform/CopyIntoPlace.h"
#include "platform/Paths.h"
#include "store/GroupFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace store {

namespace {
const QString general = QStringLiteral("General");

// A first copy of the shipped folder takes a second or two; a start that waits longer for
// another one's copy stops rather than wait on without a window.
constexpr std::chrono::seconds making_wait{60};

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether a missing shipped file is put back: `relative` is "/" separated.
bool restorable(const QString& relative) {
    const QString top = relative.section('/', 0, 0);
    if (top == relative)
        return !same_name(relative, QStringLiteral("welcome.rtf"));
    if (same_name(top, general))
        return same_name(relative, general + QStringLiteral("/hotdrill.kbt"));
    if (same_name(top, QStringLiteral("Blank")))
        return !same_name(relative, QStringLiteral("Blank/describe.txt"));
    for (const char* folder : {"Skins", "Reports", "help"})
        if (same_name(top, QLatin1String(folder)))
            return true;
    return false;
}

QStringList files_below(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}
// Makes `folder` as a copy of the shipped folder, once however many starts try at once.
ProgramFolderChoice made_from_shipped(const QString& folder, const QString& shipped) {
    const QString parent = QFileInfo(folder).absolutePath();
    QDir().mkpath(parent);
    ProgramFolderChoice choice;
    choice.making = std::make_unique<platform::FolderLock>(parent);
    if (choice.making->wait_lock(making_wait) == platform::FolderLock::Result::HeldElsewhere)
        return {{}, QStringLiteral("another start of Brevik is still making it"), {}};
    if (!QFileInfo(folder).isDir()) {
        // A first start cut short leaves only a staging folder, never a partial folder.
        platform::remove_stale_copies(parent);
        if (const platform::Result copied = platform::copy_into_place(shipped, folder); !copied)
            return {{}, copied.error, {}};
    }
    choice.folder = platform::with_slash(folder);
    return choice;
}
} // namespace

QString shipped_program_folder() {
    return platform::program_folder_of(QStringLiteral("share/brevik"),
                                       QStringLiteral(BREVIK_BUILD_SHIPPED_DIR));
}

ProgramFolderChoice take_program_folder(const QStringList& arguments, const QString& shipped) {
    const int flag = arguments.indexOf(QStringLiteral("--program-folder"));
    if (flag >= 0 && flag + 1 < arguments.size())
        return {platform::with_slash(QDir(arguments[flag + 1]).absolutePath()), {}, {}};
    const QString from_env = qEnvironmentVariable("BREVIK_PROGRAM_FOLDER");
    if (!from_env.isEmpty()) {
        const QString folder = QDir(from_env).absolutePath();
        // A desk that names the folder in its launcher gets the same first start as the
        // user folder: a whole copy, not a run of "missing, restored" messages.
        if (!QFileInfo::exists(folder) && !shipped.isEmpty())
            if (ProgramFolderChoice made = made_from_shipped(folder, shipped);
                !made.folder.isEmpty())
                return made;
        // One that cannot be made is told by the start's own check of the folder.
        return {platform::with_slash(folder), {}, {}};
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString user = data + QStringLiteral("/brevik");
    if (QFileInfo(user).isDir())
        return {platform::with_slash(user), {}, {}};
    if (shipped.isEmpty())
        return {{}, QStringLiteral("the program's original files are missing"), {}};
    return made_from_shipped(user, shipped);
}

QString choose_program_folder(const QStringList& arguments, const QString& shipped) {
    return take_program_folder(arguments, shipped).folder;
}

QStringList restore_shipped_files(const QString& program_folder, const QString& shipped) {
    platform::remove_stale_copies(program_folder);
    for (const QString& group : list_group_folders(program_folder))
        platform::remove_stale_copies(platform::with_slash(program_folder) + group,
                                      QStringLiteral("images"));
    QStringList restored;
    if (shipped.isEmpty())
        return restored;
    if (!platform::path_exists(program_folder, general) &&
        platform::copy_into_place(shipped + general, program_folder + general))
        restored << general;
    for (const QString& relative : files_below(shipped)) {
        if (!restorable(relative) || platform::path_exists(program_folder, relative))
            continue;
        if (platform::copy_into_place(shipped + relative,
                                      platform::resolve_path(program_folder, relative)))
            restored << relative;
    }
    return restored;
}

QString restored_files_message(const QStringList& restored) {
    QStringList lines;
    QStringList items;
    for (const QString& relative : restored) {
        if (relative == general) {
            lines << QStringLiteral("The test group \"General\" was missing.\nIt has been restored "
                                    "from the program's original copy.");
            continue;
        }
        const QString top = relative.section('/', 0, 0);
        const QString item = top == relative || same_name(top, general) ? relative : top + '/';
        if (!items.contains(item))
            items << item;
    }
    if (!items.isEmpty())
        lines << QStringLiteral("These files of the program were missing and have been restored "
                                "from its original copy:\n") +
                     items.join('\n');
    return lines.join(QStringLiteral("\n\n"));
}

} // namespace store
