#include "store/GroupFolders.h"

#include "platform/CopyIntoPlace.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

namespace store {

namespace {
const QString run_section = QStringLiteral("runas");
const QString root_prefix = QStringLiteral("ROOT\\");
} // namespace

bool is_reserved_folder(const QString& name) {
    // The program's own folders: the template, the report template, the skins, the help
    // pages and what the program keeps for its users. Listing one as a group would offer
    // it for deletion.
    static const QStringList reserved{"REPORTS", "USERS", "HISTORY", "SKINS", "BLANK", "HELP"};
    return reserved.contains(name.toUpper()) || platform::is_staging_name(name);
}

platform::Result copy_group(const QString& program_folder, const QString& source,
                                const QString& name) {
    return platform::copy_into_place(platform::resolve_path(program_folder, source),
                                     platform::with_slash(program_folder) + name);
}

QStringList list_group_folders(const QString& folder) {
    QStringList groups;
    const QStringList dirs =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : dirs)
        if (!is_reserved_folder(name))
            groups << name;
    return groups;
}

bool run_in_order(const QString& category_cfg, const QString& test_key, QString* error) {
    const platform::ProfileFile cfg(category_cfg);
    if (error)
        *error = cfg.error();
    return cfg.read_string(run_section, 'X' + test_key, "N") == QLatin1String("Y");
}

platform::Result write_run_order(const QString& category_cfg, const QString& test_key,
                                     bool as_defined) {
    platform::ProfileFile cfg(category_cfg);
    const QString entry = 'X' + test_key;
    if (as_defined)
        return cfg.write_string(run_section, entry, "Y");
    // An entry that does not exist is not created; an unread file may hold one.
    if (!cfg.error().isEmpty() || cfg.read_string(run_section, entry, "N") == QLatin1String("Y"))
        return cfg.write_string(run_section, entry, "N");
    return {};
}

namespace {
// The nearest part of `path` that exists, with every symbolic link resolved.
QString canonical_existing_part(const QString& path) {
    QFileInfo info(path);
    while (!info.exists() && !info.isRoot() && info.filePath() != info.path())
        info = QFileInfo(info.path());
    return info.canonicalFilePath();
}

// True when `path`, links resolved, lies in `folder` itself; a folder that is a link to
// elsewhere does not count as itself.
bool lies_inside(const QString& folder, const QString& path) {
    const QFileInfo clean(QDir::cleanPath(folder));
    const QString parent = clean.canonicalPath();
    if (parent.isEmpty())
        return false;
    const QString root = parent + '/' + clean.fileName();
    const QString real = canonical_existing_part(path);
    return real == root || real.startsWith(root + '/');
}
} // namespace

PictureFile picture_file(const QString& images_folder, const QString& imagepath,
                         const QString& imagefile) {
    if (imagepath.isEmpty())
        return {};
    const bool refused_name = imagefile.contains('/') || imagefile.contains('\\');
    if (imagepath.left(5) != root_prefix) {
        const QString folder = QString(imagepath).replace('\\', '/');
        // A relative folder would be looked up wherever the program happens to run.
        if (!folder.startsWith('/') || refused_name)
            return {PictureStatus::Refused, {}};
        return {PictureStatus::Found, platform::with_slash(folder) + imagefile};
    }
    const QString relative = QString(imagepath.mid(5) + imagefile).replace('\\', '/');
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    if (relative.startsWith('/') || parts.contains(QStringLiteral("..")) || refused_name)
        return {PictureStatus::Refused, {}};
    const QString path = platform::resolve_path(images_folder, relative);
    if (!lies_inside(images_folder, path))
        return {PictureStatus::Refused, {}};
    return {PictureStatus::Found, path};
}

StoredPicture stored_picture(const QString& images_folder, const QString& picture) {
    const QFileInfo info(picture);
    QString folder = QDir(images_folder).relativeFilePath(info.absolutePath());
    if (folder == QLatin1String("."))
        folder.clear();
    folder.replace('/', '\\');
    if (!folder.isEmpty())
        folder += '\\';
    return {root_prefix + folder, info.fileName()};
}

} // namespace store
