#pragma once

// A group database made from nothing for a test or a benchmark: its empty tables, then
// the given rows, all in one transaction so a fixture costs one disk sync.

#include "store/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace test_support {

inline void make_group_database(const QString& file, const QStringList& statements = {}) {
    const QString name = QStringLiteral("group-database-setup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("cannot make the group database %s", qPrintable(file));
        QSqlQuery q(db);
        db.transaction();
        for (const QString& s : store::schema_statements() + statements)
            if (!q.exec(s))
                qFatal("fixture statement refused: %s", qPrintable(s));
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace test_support
