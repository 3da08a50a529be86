/*
 * Opens named connections to the desk through QPSQL and brings the desk's schema up to date from
 * numbered SQL files. update_desk_schema lists the files by number, makes the schema_version table
 * when it is absent and reads the highest version applied. Each newer file then runs in its own
 * transaction under an exclusive lock on schema_version, and its number is recorded there. The
 * version is read again under the lock, so a migration another set-up applied meanwhile is skipped
 * rather than run twice.
 */
#include "desk/DeskSchema.h"

#include "desk/DeskSetting.h"

#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "store/SqlFailure.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace desk {

namespace {

// NNN_name.sql by number; a number used twice is an error in the shipped files.
platform::Result migrations_in(const QString& folder, QMap<int, QString>& files) {
    // Digits, an underscore, a name of letters, digits or underscores, then ".sql": "007_runs.sql"
    // gives 7, and so would "7_runs.sql", which makes the two a duplicate.
    static const QRegularExpression name(QStringLiteral("^(\\d+)_[A-Za-z0-9_]+\\.sql$"));
    // Only files, sorted by name; anything not matching the pattern is ignored.
    const QStringList entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch())
            continue;
        const int number = m.captured(1).toInt();
        if (files.contains(number))
            return platform::Result::failure(
                QStringLiteral("two desk migrations have the number %1: %2 and %3")
                    .arg(number)
                    .arg(files.value(number), entry));
        files.insert(number, entry);
    }
    if (files.isEmpty())
        return platform::Result::failure(
            QStringLiteral("no desk migrations in \"%1\"").arg(folder));
    return platform::Result::success();
}

// Gives -1 when the query fails and 0 when the table is empty, so callers treat any negative value
// as an error.
int current_version(QSqlQuery& query) {
    if (!query.exec(QStringLiteral("SELECT coalesce(max(version), 0) FROM schema_version")) ||
        !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

// A name already registered is reused; otherwise a QPSQL connection is added, and it is invalid
// when the driver is missing.
platform::Result open_desk(const QString& connection_name, const DeskAccess& access) {
    QSqlDatabase db = QSqlDatabase::contains(connection_name)
                          ? QSqlDatabase::database(connection_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_name);
    if (!db.isValid())
        return platform::Result::failure(
            QStringLiteral("the PostgreSQL driver of Qt (QPSQL) is not installed"));
    // The driver hands its options to libpq as they are, after the fields it was given,
    // and it is given none: the string alone decides.
    db.setConnectOptions(key_value_conninfo(access.conninfo));
    db.setPassword(access.password);
    if (!db.open())
        return store::sql_failure(QStringLiteral("cannot reach the desk"), db.lastError());
    return platform::Result::success();
}

QString desk_migrations_folder() {
    return platform::program_folder_of(QStringLiteral("share/brevik-desk"),
                                       QStringLiteral(BREVIK_BUILD_DESK_DIR));
}

platform::Result update_desk_schema(const QString& connection_name, const QString& folder,
                                    DeskSchemaUpdate* update) {
    QMap<int, QString> files;
    if (platform::Result listed = migrations_in(folder, files); !listed)
        return listed;
    QSqlDatabase db = QSqlDatabase::database(connection_name, false);
    QSqlQuery query(db);
    // Looked for first: "IF NOT EXISTS" would print the server's notice on every set-up.
    const bool made =
        query.exec(QStringLiteral("SELECT to_regclass('schema_version') IS NOT NULL")) &&
        query.next() && query.value(0).toBool();
    // `made` is also false when the check itself failed, and then the create runs anyway.
    if (!made && !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                                            "version integer PRIMARY KEY, "
                                            "applied timestamptz NOT NULL DEFAULT now())")))
        return store::sql_failure(QStringLiteral("cannot make the desk's schema_version table"),
                                  query.lastError());
    DeskSchemaUpdate done;
    // -1 marks a failed read.
    done.from = done.to = current_version(query);
    if (done.from < 0)
        return store::sql_failure(QStringLiteral("cannot read the desk's schema version"),
                                  query.lastError());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // With the desk at 3 and files 1 to 5, only 4 and 5 run.
        if (it.key() <= done.to)
            continue;
        // The file is read before the transaction starts, so a read failure leaves nothing open.
        QByteArray text;
        const QString file = QDir(folder).filePath(it.value());
        if (platform::Result read = platform::read_file(file, text); !read)
            return read;
        if (!db.transaction())
            return store::sql_failure(QStringLiteral("cannot start a transaction"), db.lastError());
        // Another set-up may be applying the same migration: the lock makes it wait, and
        // the version is read again once it has the table.
        const bool ok =
            query.exec(QStringLiteral("LOCK TABLE schema_version IN EXCLUSIVE MODE")) &&
            current_version(query) < it.key() && query.exec(QString::fromUtf8(text)) &&
            query.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        if (ok)
            query.addBindValue(it.key());
        if (!ok || !query.exec()) {
            const QSqlError error = query.lastError();
            db.rollback();
            // No valid error means the version check under the lock stopped the chain; if the desk
            // is now at or past this number, another set-up applied it.
            if (!error.isValid() && current_version(query) >= it.key()) {
                done.to = it.key(); // applied meanwhile by the other set-up
                continue;
            }
            return store::sql_failure(QStringLiteral("desk migration %1 failed").arg(it.value()),
                                      error);
        }
        if (!db.commit())
            return store::sql_failure(QStringLiteral("desk migration %1 failed").arg(it.value()),
                                      db.lastError());
        // Advances only after a commit, so `to` is always a version the desk holds.
        done.to = it.key();
    }
    // `update` is filled only on success.
    if (update)
        *update = done;
    return platform::Result::success();
}

} // namespace desk
