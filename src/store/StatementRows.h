#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {

class Connection;

// Every row of one statement, read straight from the engine through the connection's own
// handle: QtSql converts each text to UTF-16 inside the engine and wraps it twice on the
// way out, which made reading a few thousand rows cost more than showing them.
// Values have the types QtSql gives them (integer, real, text, bytes; NULL is a null
// QVariant), row after row, columns.size() values to a row.
struct StatementRows {
    QStringList columns;
    QList<QVariant> values;
    int row_count = 0;
    QString error; // the engine's words when the statement failed

    // Runs `sql` (one statement) on `connection` and reads all its rows. False, with
    // `error` set, when the engine refused or failed it.
    [[nodiscard]] bool read(Connection& connection, const QString& sql);
};

} // namespace store
