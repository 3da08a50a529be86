/*
 * Reads a statement's rows straight through the connection's sqlite3 handle. It prepares the one
 * statement, refuses any text after it, takes the column names, then steps through every row,
 * appending each value as a QVariant to one flat list. The Finalize deleter frees the prepared
 * statement on every return.
 */
#include "store/StatementRows.h"

#include "store/Connection.h"

#include <memory>
#include <sqlite3.h>

namespace store {

namespace {
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Worded as QtSql words it: the engine's message, then what failed.
QString engine_error(sqlite3* db, const char* what) {
    // "no such table: x Unable to execute statement", for example.
    return QString::fromUtf8(sqlite3_errmsg(db)) + ' ' + QLatin1String(what);
}

QVariant column_value(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QByteArray(data, sqlite3_column_bytes(statement, column));
    }
    default: {
        // Text first, then its length: the order SQLite asks for.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    }
}

bool only_blanks(const char* text) {
    return QByteArray(text).trimmed().isEmpty();
}
} // namespace

bool StatementRows::read(Connection& connection, const QString& sql) {
    *this = {};
    sqlite3* db = connection.engine_handle();
    if (!db) {
        error = QStringLiteral("Database not open");
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    const int prepare =
        sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &prepared, &tail);
    // Owned before the result is checked, so it is finalized even when preparing failed.
    const Statement statement(prepared);
    if (prepare != SQLITE_OK) {
        error = engine_error(db, "Unable to execute statement");
        return false;
    }
    // Preparing text that holds no statement, only blanks or comments, succeeds with no statement.
    if (!statement) {
        error = QStringLiteral("Empty statement");
        return false;
    }
    // tail points past the first statement; "SELECT 1; SELECT 2" leaves " SELECT 2" and is
    // refused, while a lone trailing ";" leaves nothing.
    if (!only_blanks(tail)) {
        error = QStringLiteral("Unable to execute multiple statements at a time");
        return false;
    }
    const int width = sqlite3_column_count(statement.get());
    // Without double quotes, as QtSql names them.
    for (int c = 0; c < width; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(statement.get(), c)).remove('"');
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        for (int c = 0; c < width; ++c)
            values << column_value(statement.get(), c);
        ++row_count;
    }
    // Any end other than SQLITE_DONE is a failure; the caller drops the rows read so far.
    if (step != SQLITE_DONE) {
        error = engine_error(db, "Unable to fetch row");
        return false;
    }
    return true;
}

} // namespace store
