/*
 * Keeps the desk connection in the "desk" section of brevik/brevik.conf under the user's
 * configuration folder, and picks the connection to use: command line, then environment, then the
 * saved file. The conninfo is a key=value connection string; login_of and has_password read single
 * keys from it, a password stops a save, and "none" turns the desk off.
 */
#include "store/DeskSetting.h"

#include "platform/ProfileFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace store {

namespace {

const QString section = QStringLiteral("desk");

bool is_none(const QString& value) {
    return value.trimmed().compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0;
}

// The value of `key` in a "key=value key='quoted value'" connection string.
QString conninfo_value(const QString& conninfo, const QString& key) {
    // A word key, "=", then either a single-quoted value with backslash escapes (group 3) or a run
    // of non-space characters (group 4).
    static const QRegularExpression pair(
        QStringLiteral("(\\w+)\\s*=\\s*('((?:[^'\\\\]|\\\\.)*)'|(\\S*))"));
    for (auto it = pair.globalMatch(conninfo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The first pair with the key wins. An empty quoted value '' still takes the quoted branch
        // and gives an empty string; for example, user='a\'b' gives a'b.
        if (m.captured(1) == key)
            return m.capturedLength(3) || m.captured(2).startsWith('\'')
                       ? m.captured(3).replace(QRegularExpression(QStringLiteral("\\\\(.)")),
                                               QStringLiteral("\\1"))
                       : m.captured(4);
    }
    return {};
}

} // namespace

QString desk_setting_file() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("brevik/brevik.conf"));
}

DeskSetting read_desk_setting(const QString& file) {
    const platform::ProfileFile profile(file);
    return {profile.read_string(section, QStringLiteral("conninfo"), {}).trimmed(),
            profile.read_string(section, QStringLiteral("display_name"), {}).trimmed()};
}

platform::Result save_desk_setting(const QString& file, const DeskSetting& setting) {
    if (has_password(setting.conninfo))
        return platform::Result::failure(
            QStringLiteral("A password is never saved: put it in ~/.pgpass, where the "
                           "PostgreSQL client finds it, and leave it out of the connection."));
    // The folder is made first so the profile can be written.
    QDir().mkpath(QFileInfo(file).absolutePath());
    platform::ProfileFile profile(file);
    // conninfo is written first; if that fails, the display name is left as it was.
    if (platform::Result written =
            profile.write_string(section, QStringLiteral("conninfo"), setting.conninfo);
        !written)
        return written;
    return profile.write_string(section, QStringLiteral("display_name"), setting.display_name);
}

DeskSetting choose_desk(const std::optional<QString>& command_line, const QString& environment,
                        const DeskSetting& saved) {
    DeskSetting chosen = saved;
    // A command-line value overrides even when empty; an environment value that is only blanks is
    // ignored.
    if (command_line)
        chosen.conninfo = *command_line;
    else if (!environment.trimmed().isEmpty())
        chosen.conninfo = environment;
    chosen.conninfo = chosen.conninfo.trimmed();
    // "none" in any case clears the display name as well.
    if (is_none(chosen.conninfo))
        return {};
    if (!chosen.conninfo.isEmpty() && chosen.display_name.isEmpty())
        chosen.display_name = login_of(chosen.conninfo);
    return chosen;
}

QString login_of(const QString& conninfo) {
    const QString user = conninfo_value(conninfo, QStringLiteral("user"));
    if (!user.isEmpty())
        return user;
    const QString system = qEnvironmentVariable("PGUSER");
    if (!system.isEmpty())
        return system;
    // USER, falling back to LOGNAME, and empty when neither is set.
    return qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
}

bool has_password(const QString& conninfo) {
    return !conninfo_value(conninfo, QStringLiteral("password")).isEmpty();
}

} // namespace store
