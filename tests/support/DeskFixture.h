#pragma once

#include "desk/DeskSchema.h"
#include "support/PgCluster.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace test_support {

// A desk as its owner sets one up on `pg`: the database `db` with the program's schema,
// and a login for each of `traders` and `heads` granted its role (`login_options` such
// as "PASSWORD '...'" go with each). The owner's connection `owner` stays open for the
// test's own statements. Returns why it could not, or nothing.
inline QString make_desk(const PgCluster& pg, const QString& db, const QStringList& traders,
                         const QStringList& heads, const QString& owner = QStringLiteral("owner"),
                         const QString& login_options = {}) {
    const auto run = [](const QString& connection, const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        return q.exec(sql) ? QString() : sql + QStringLiteral(": ") + q.lastError().text();
    };
    const QString setup = QStringLiteral("desk-fixture-setup");
    QString why = desk::open_desk(setup, pg.conninfo(pg.superuser())).error;
    if (why.isEmpty())
        why = run(setup, QStringLiteral("CREATE DATABASE ") + db);
    for (const QString& login : traders + heads)
        if (why.isEmpty())
            why = run(setup, QStringLiteral("CREATE ROLE %1 LOGIN %2").arg(login, login_options));
    QSqlDatabase::removeDatabase(setup);
    if (why.isEmpty())
        why = desk::open_desk(owner, pg.conninfo(pg.superuser(), db)).error;
    if (why.isEmpty())
        why = desk::update_desk_schema(owner, desk::desk_migrations_folder()).error;
    if (why.isEmpty() && !traders.isEmpty())
        why = run(owner, QStringLiteral("GRANT brevik_trader TO ") + traders.join(", "));
    if (why.isEmpty() && !heads.isEmpty())
        why = run(owner, QStringLiteral("GRANT brevik_head TO ") + heads.join(", "));
    return why;
}

} // namespace test_support
