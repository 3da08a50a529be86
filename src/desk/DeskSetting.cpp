#include "desk/DeskSetting.h"

#include "platform/ProfileFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace desk {

namespace {

const QString section = QStringLiteral("desk");

// Case and surrounding spaces do not matter: " None " counts.
bool is_none(const QString& value) {
    return value.trimmed().compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0;
}

// The value of `key` in a "key=value key='quoted value'" connection string.
QString conninfo_value(const QString& conninfo, const QString& key) {
    // A key, optional spaces around "=", then either a single-quoted value with backslash escapes
    // (group 3) or a run of non-spaces (group 4); the first pair with the key wins.
    static const QRegularExpression pair(
        QStringLiteral("(\\w+)\\s*=\\s*('((?:[^'\\\\]|\\\\.)*)'|(\\S*))"));
    for (auto it = pair.globalMatch(conninfo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A quoted value has its escapes undone, so 'O\'Brien' gives O'Brien; an unquoted value is
        // returned as it stands.
        if (m.captured(1) == key)
            return m.capturedLength(3) || m.captured(2).startsWith('\'')
                       ? m.captured(3).replace(QRegularExpression(QStringLiteral("\\\\(.)")),
                                               QStringLiteral("\\1"))
                       : m.captured(4);
    }
    return {};
}

QString quoted(const QString& value) {
    QString escaped = value;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again.
    escaped.replace('\\', QStringLiteral("\\\\")).replace('\'', QStringLiteral("\\'"));
    return '\'' + escaped + '\'';
}

QString decoded(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

} // namespace

QString key_value_conninfo(const QString& conninfo) {
    static const QRegularExpression uri(
        QStringLiteral("^\\s*postgres(?:ql)?://([^/?]*)(?:/([^?]*))?(?:\\?(.*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = uri.match(conninfo.trimmed());
    if (!m.hasMatch())
        return conninfo;
    QStringList pairs;
    const auto add = [&pairs](const QString& key, const QString& value) {
        pairs << key + '=' + quoted(value);
    };
    QString hosts = m.captured(1);
    // The last "@" separates user info from hosts, so an "@" left unencoded in a password still
    // stays in the password.
    if (const qsizetype at = hosts.lastIndexOf('@'); at >= 0) {
        const QString user_info = hosts.left(at);
        hosts = hosts.mid(at + 1);
        const qsizetype colon = user_info.indexOf(':');
        // With no colon, left(-1) is the whole user info, so "alice@db" gives a user and no
        // password, while ":pw@db" gives only a password.
        if (!user_info.left(colon).isEmpty())
            add(QStringLiteral("user"), decoded(user_info.left(colon)));
        if (colon >= 0)
            add(QStringLiteral("password"), decoded(user_info.mid(colon + 1)));
    }
    // host:port, several separated by commas, an IPv6 address in brackets.
    QStringList host_names;
    QStringList ports;
    for (const QString& address : hosts.split(',', Qt::SkipEmptyParts)) {
        const qsizetype bracket = address.lastIndexOf(']');
        const qsizetype colon = address.lastIndexOf(':');
        // A port needs a colon after the last "]": "[::1]:5433" has port 5433, while "[::1]" and
        // "db" have none.
        const bool has_port = colon > bracket;
        QString host = has_port ? address.left(colon) : address;
        if (host.startsWith('[') && host.endsWith(']'))
            host = host.mid(1, host.size() - 2);
        host_names << decoded(host);
        // Empty entries keep ports aligned with hosts: "a:5432,b" gives host 'a,b' and port
        // '5432,'.
        ports << (has_port ? address.mid(colon + 1) : QString());
    }
    if (!host_names.join(QString()).isEmpty())
        add(QStringLiteral("host"), host_names.join(','));
    if (!ports.join(QString()).isEmpty())
        add(QStringLiteral("port"), ports.join(','));
    if (!m.captured(2).isEmpty())
        add(QStringLiteral("dbname"), decoded(m.captured(2)));
    // A parameter without "=" gets an empty value, its whole text becoming the key.
    for (const QString& parameter : m.captured(3).split('&', Qt::SkipEmptyParts)) {
        const qsizetype equals = parameter.indexOf('=');
        add(decoded(parameter.left(equals)),
            equals < 0 ? QString() : decoded(parameter.mid(equals + 1)));
    }
    return pairs.join(' ');
}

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
    // Checked before anything is written, so a refused setting leaves the file untouched.
    if (has_password(setting.conninfo))
        return platform::Result::failure(
            QStringLiteral("A password is never saved: put it in ~/.pgpass, where the "
                           "PostgreSQL client finds it, and leave it out of the connection."));
    QDir().mkpath(QFileInfo(file).absolutePath());
    platform::ProfileFile profile(file);
    // When conninfo cannot be written, display_name is not written either.
    if (platform::Result written =
            profile.write_string(section, QStringLiteral("conninfo"), setting.conninfo);
        !written)
        return written;
    return profile.write_string(section, QStringLiteral("display_name"), setting.display_name);
}

DeskSetting choose_desk(const std::optional<QString>& command_line, const QString& environment,
                        const DeskSetting& saved) {
    DeskSetting chosen = saved;
    if (command_line)
        chosen.conninfo = *command_line;
    else if (!environment.trimmed().isEmpty())
        chosen.conninfo = environment;
    chosen.conninfo = chosen.conninfo.trimmed();
    // "none" empties both fields, the saved display name included.
    if (is_none(chosen.conninfo))
        return {};
    // The display name is filled from the login only when there is a desk to log in to.
    if (!chosen.conninfo.isEmpty() && chosen.display_name.isEmpty())
        chosen.display_name = login_of(chosen.conninfo);
    return chosen;
}

// Order: the connection's user, then PGUSER, then USER, then LOGNAME.
QString login_of(const QString& conninfo) {
    const QString user = conninfo_value(key_value_conninfo(conninfo), QStringLiteral("user"));
    if (!user.isEmpty())
        return user;
    const QString system = qEnvironmentVariable("PGUSER");
    if (!system.isEmpty())
        return system;
    return qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
}

bool has_password(const QString& conninfo) {
    return !conninfo_value(key_value_conninfo(conninfo), QStringLiteral("password")).isEmpty();
}

} // namespace desk
