/*
 * Keeps versions of test group archives in the desk database's published_groups table, and records
 * which version this machine installed in a per-user settings file. publish_group numbers each new
 * archive one above the highest version stored under the same name in any letter case. It does
 * this inside a transaction that an advisory lock on the lower-cased name serialises. fetch_group
 * reads one archive back and refuses it unless it matches its stored SHA-256. newer_groups
 * compares latest_groups' list with the versions recorded under [DeskGroups].
 */
#include "desk/PublishedGroups.h"

#include "platform/ProfileFile.h"
#include "platform/Sha256.h"
#include "store/SqlFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace desk {

namespace {

const QString section = QStringLiteral("DeskGroups");

// A group name may hold "=", ";" or "[", which an INI name cannot; the settings file
// matches names without regard to case as groups do, which the folded form keeps for
// every letter, not only ASCII ones.
QString setting_name(const QString& group) {
    // Example: "FX=Desk" becomes "fx%3Ddesk"; spaces are left unencoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(group.toCaseFolded(), " "));
}

// Lower-case hexadecimal, the same form that is stored beside each archive and compared on fetch.
QString hex_sha256(const QByteArray& data) {
    platform::Sha256 hash;
    hash.add(data);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

platform::Result publish_group(const QString& connection, const QString& name,
                               const QByteArray& archive, int* version) {
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.transaction())
        return store::sql_failure(QStringLiteral("cannot start a transaction"), db.lastError());
    QSqlQuery query(db);
    // Two heads publishing the same group wait for each other here, so the second one
    // counts the first one's version; the lock ends with the transaction.
    query.prepare(QStringLiteral(
        "SELECT pg_advisory_xact_lock(hashtext('brevik published_groups'), hashtext(lower(?)))"));
    query.addBindValue(name);
    bool ok = query.exec();
    if (ok) {
        // The version comes from the same statement as the insert: one above the highest stored
        // under the name in any case. With "FX" at 1 and "fx" at 2 stored, a new "Fx" gets 3; a
        // name never published gets 1.
        query.prepare(QStringLiteral(
            "INSERT INTO published_groups (group_name, version, sha256, archive) VALUES (?, "
            "(SELECT coalesce(max(version), 0) + 1 FROM published_groups "
            "WHERE lower(group_name) = lower(?)), ?, ?) RETURNING version"));
        query.addBindValue(name);
        query.addBindValue(name);
        query.addBindValue(hex_sha256(archive));
        query.addBindValue(archive);
        ok = query.exec() && query.next();
    }
    if (!ok) {
        // The error is taken from the query before rolling back, so the message reports the
        // statement that failed.
        const QSqlError error = query.lastError();
        db.rollback();
        return store::sql_failure(QStringLiteral("the desk did not store the group"), error);
    }
    const int stored = query.value(0).toInt();
    // The result set is released before committing, since some drivers refuse to commit while a
    // query is still active.
    query.finish();
    if (!db.commit())
        return store::sql_failure(QStringLiteral("the desk did not store the group"),
                                  db.lastError());
    // `version` may be null when the caller does not want the number; it is written only after the
    // commit succeeds.
    if (version)
        *version = stored;
    return platform::Result::success();
}

platform::Result latest_groups(const QString& connection, QList<PublishedGroup>& groups) {
    groups.clear();
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // DISTINCT ON keeps the first row of each lower-cased name, and the descending version order
    // makes that row the newest; the name comes back spelled as stored in that version.
    if (!query.exec(
            QStringLiteral("SELECT DISTINCT ON (lower(group_name)) group_name, version, sha256 "
                           "FROM published_groups ORDER BY lower(group_name), version DESC")))
        return store::sql_failure(QStringLiteral("cannot read the desk's groups"),
                                  query.lastError());
    while (query.next())
        groups.append(
            {query.value(0).toString(), query.value(1).toInt(), query.value(2).toString()});
    return platform::Result::success();
}

platform::Result fetch_group(const QString& connection, const PublishedGroup& group,
                             QByteArray& archive) {
    archive.clear();
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // The name is matched exactly as latest_groups returned it, not regardless of letter case.
    query.prepare(QStringLiteral("SELECT archive, sha256 FROM published_groups "
                                 "WHERE group_name = ? AND version = ?"));
    query.addBindValue(group.name);
    query.addBindValue(group.version);
    if (!query.exec())
        return store::sql_failure(QStringLiteral("cannot read the group from the desk"),
                                  query.lastError());
    if (!query.next())
        return platform::Result::failure(
            QStringLiteral("the desk no longer has version %1 of the group \"%2\"")
                .arg(group.version)
                .arg(group.name));
    const QByteArray data = query.value(0).toByteArray();
    // On a mismatch `archive` stays empty, as cleared above.
    if (hex_sha256(data) != query.value(1).toString())
        return platform::Result::failure(
            QStringLiteral("the archive the desk sent does not have the SHA-256 it was "
                           "published with, so it was damaged or changed on the way"));
    archive = data;
    return platform::Result::success();
}

int installed_version(const QString& settings_file, const QString& name) {
    // No settings file means nothing installed; a missing or non-numeric entry also reads as 0.
    if (settings_file.isEmpty())
        return 0;
    return platform::ProfileFile(settings_file)
        .read_string(section, setting_name(name), QStringLiteral("0"))
        .toInt();
}

platform::Result remember_installed(const QString& settings_file, const QString& name,
                                    int version) {
    // The settings file's folder is created first, so the first install on a fresh profile can
    // write the file.
    QDir().mkpath(QFileInfo(settings_file).absolutePath());
    return platform::ProfileFile(settings_file)
        .write_string(section, setting_name(name), QString::number(version));
}

QList<PublishedGroup> newer_groups(const QList<PublishedGroup>& latest,
                                   const QString& settings_file) {
    QList<PublishedGroup> newer;
    // Without a settings file no version counts as installed, so every group is returned.
    if (latest.isEmpty() || settings_file.isEmpty())
        return latest;
    const platform::ProfileFile settings(settings_file);
    // A group is kept only when its version is above the installed one: latest 3 against installed
    // 2 is kept, against 3 or 4 it is dropped.
    for (const PublishedGroup& group : latest)
        if (group.version >
            settings.read_string(section, setting_name(group.name), QStringLiteral("0")).toInt())
            newer.append(group);
    return newer;
}

} // namespace desk
