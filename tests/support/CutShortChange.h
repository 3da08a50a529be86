#pragma once

// A group database as a crash in the middle of a change leaves it: part of the change
// already written into the file, and beside it the journal that undoes it ("hot"). Made
// by a writer on a scratch copy whose two files are copied while its change is open.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace test_support {

inline void leave_change_cut_short(const QString& file) {
    const QString scratch = file + QStringLiteral(".writer");
    const QString name = QStringLiteral("cut-short-writer");
    QFile::remove(scratch);
    if (!QFile::copy(file, scratch))
        qFatal("cannot copy %s", qPrintable(file));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(scratch);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(scratch));
        QSqlQuery q(db);
        // Enough rows, and a cache too small to hold the change, that it reaches the file.
        q.exec(QStringLiteral("CREATE TABLE padding (t TEXT)"));
        q.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 300; ++i)
            q.exec(QStringLiteral("INSERT INTO padding VALUES ('%1')")
                       .arg(QString(2000, QChar('a' + i % 26))));
        q.exec(QStringLiteral("COMMIT"));
        const bool changed = q.exec(QStringLiteral("PRAGMA cache_size=10")) &&
                             q.exec(QStringLiteral("BEGIN")) &&
                             q.exec(QStringLiteral("DELETE FROM tblTests")) &&
                             q.exec(QStringLiteral("UPDATE padding SET t = upper(t)"));
        const QString journal = scratch + QStringLiteral("-journal");
        if (!changed || !QFile::exists(journal))
            qFatal("no change in progress in %s", qPrintable(scratch));
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        if (!QFile::copy(scratch, file) || !QFile::copy(journal, file + QStringLiteral("-journal")))
            qFatal("cannot copy the change in progress");
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(scratch);
}

} // namespace test_support
