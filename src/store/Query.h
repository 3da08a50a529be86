#pragma once

#include "platform/Result.h"
#include "store/StatementRows.h"

#include <QString>
#include <QVariant>

namespace store {

class Connection;

// Runs one statement and holds all its rows (the group databases are small), with a
// current row that can be moved forward, rewound, or set by its 1-based position.
// Columns are read by name; a NULL reads as "" and as 0.
class Query {
public:
    explicit Query(Connection& connection);

    // Runs the statement. When the engine refuses it the query stays closed and the result
    // carries the engine's words; the caller decides who is told.
    [[nodiscard]] platform::Result open(const QString& statement);
    void close();
    bool is_open() const { return m_open; }

    void first() { m_row = 0; }
    void next() { ++m_row; }
    bool eof() const { return m_row >= m_rows.row_count; }
    int count() const { return m_rows.row_count; }
    // 1-based, as list positions are kept.
    void move_to(int position) { m_row = position - 1; }
    int position() const { return m_row + 1; }

    QString text(const QString& column) const;
    qint64 integer(const QString& column) const;
    // For reading many rows: the column's index found once (-1 when there is none), then
    // the current row's text by that index.
    int column(const QString& name) const;
    QString text(int column) const;

    Connection& connection() { return m_connection; }

private:
    bool on_row() const;
    QVariant value(int column) const;
    QVariant value(const QString& column) const;

    Connection& m_connection;
    StatementRows m_rows;
    int m_row = 0;
    bool m_open = false;
};

} // namespace store
