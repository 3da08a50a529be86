/*
 * Builds paths below a base folder whose components are matched to their on-disk spelling without
 * regard to case, and picks the program's and the user's folders. resolve_path walks the relative
 * path one component at a time, letting match_component look each one up in the folder built so
 * far. path_exists tries the path as given before paying for that walk. with_slash normalises each
 * folder so a component can be appended directly.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
// Tries the exact name first, which costs one lookup, and only then lists the folder and takes the
// first entry equal to it ignoring case. Hidden and system entries are listed so they can match
// too. A missing or unreadable folder lists nothing, so the given name comes back unchanged.
QString match_component(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}
} // namespace

QString with_slash(const QString& folder) {
    QString f = folder;
    // Stops at one character so the root "/" stays itself; "a//" is chopped to "a" and then
    // becomes "a/".
    while (f.endsWith('/') && f.size() > 1)
        f.chop(1);
    return f.endsWith('/') ? f : f + '/';
}

QString resolve_path(const QString& base, const QString& relative) {
    QString result = with_slash(base);
    QString rel = relative;
    rel.replace('\\', '/');
    // Empty parts from doubled or leading separators are dropped, so "a//b" and "/a/b" both
    // resolve as a, then b, below base.
    const QStringList parts = rel.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        // Each component is matched inside the result built so far, which therefore ends in "/" at
        // this point.
        result += match_component(result, parts[i]);
        if (i + 1 < parts.size())
            result += '/';
    }
    // A trailing separator on the input is kept on the output, still naming a folder.
    if (rel.endsWith('/') && !parts.isEmpty())
        result += '/';
    return result;
}

bool path_exists(const QString& base, const QString& relative) {
    // Names spelled as on disk, nearly all of them, are settled by one look.
    const QString as_given = with_slash(base) + QString(relative).replace('\\', '/');
    return QFileInfo::exists(as_given) || QFileInfo::exists(resolve_path(base, relative));
}

QString program_folder_of(const QString& beside, const QString& built) {
    const QString exe_dir = QCoreApplication::applicationDirPath();
    // Checked in this order; an empty `built` is skipped, and canonicalPath removes the "../" and
    // resolves links.
    for (const QString& candidate : {exe_dir + '/' + beside, exe_dir + "/../" + beside, built})
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return with_slash(QDir(candidate).canonicalPath());
    return {};
}

QString documents_folder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to home both when no documents location is reported and when the reported one is
    // not an existing folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace platform
