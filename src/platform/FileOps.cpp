#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString free_name_in(const QString& folder, const QString& file_name) {
    const QDir dir(folder);
    if (!dir.exists(file_name))
        return file_name;
    const QFileInfo info(file_name);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!dir.exists(candidate))
            return candidate;
    }
}

bool copy_folder(const QString& source_folder, const QString& destination_folder) {
    const QDir source(source_folder);
    if (!source.exists() || !QDir().mkpath(destination_folder))
        return false;
    bool ok = true;
    const auto entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Folders merge: their files still never overwrite.
            ok = copy_folder(entry.filePath(), destination_folder + '/' + entry.fileName()) && ok;
        } else {
            const QString target =
                destination_folder + '/' + free_name_in(destination_folder, entry.fileName());
            ok = QFile::copy(entry.filePath(), target) && ok;
        }
    }
    return ok;
}

namespace {
bool lies_in_trash(const QString& path) {
    return QDir::cleanPath(path).contains(QLatin1String("/Trash/files/")) ||
           QDir::cleanPath(path).contains(QLatin1String("/.Trash-"));
}
} // namespace

bool recycle_file(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    // Without the user's data folder Qt 6.4 "trashes" into a folder "files" in the
    // current directory; making sure it exists gives the real Trash.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString moved_to;
    if (!QFile::moveToTrash(path, &moved_to))
        return false;
    if (lies_in_trash(moved_to))
        return true;
    QFile::rename(moved_to, path);
    return false;
}

} // namespace platform
