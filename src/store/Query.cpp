/*
 * Runs one statement through StatementRows::read after adding it to the connection's statement
 * log, then serves the rows through a cursor, m_row, over one flat list of values. open closes
 * first, so a refused statement leaves the query closed and empty. Reads by name look the column
 * up through column(); a read off the rows or of an unknown column gives a null QVariant, which
 * text turns into "" and integer into 0.
 */
#include "store/Query.h"

#include "store/Connection.h"
#include "store/SqlText.h"

#include <QDebug>

namespace store {

Query::Query(Connection& connection) : m_connection(connection) {}

platform::Result Query::open(const QString& statement) {
    close();
    m_connection.statement_log() << statement;
    if (!m_rows.read(m_connection, to_engine_sql(statement))) {
        const QString error = m_rows.error;
        // Drops whatever the failed read left, keeping only the error words already taken.
        m_rows = {};
        return platform::Result::failure(error);
    }
    m_open = true;
    return platform::Result::success();
}

void Query::close() {
    m_rows = {};
    m_row = 0;
    m_open = false;
}

int Query::column(const QString& name) const {
    const QStringList& columns = m_rows.columns;
    // The statements mostly spell a column as it is read: the exact match is the cheap one.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i] == name)
            return i;
    // Second pass only when no exact match exists, so an exact spelling wins over a column
    // differing only in case.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    qWarning().noquote() << "No column" << name;
    return -1;
}

bool Query::on_row() const {
    // m_row is negative after move_to(0) or less, which is off the rows too.
    return !eof() && m_row >= 0;
}

QVariant Query::value(int column) const {
    if (!on_row() || column < 0 || column >= m_rows.columns.size())
        return {};
    // Values lie row after row, so with 5 columns row 2, column 3 sits at 2 * 5 + 3 = 13.
    return m_rows.values[qsizetype(m_row) * m_rows.columns.size() + column];
}

QVariant Query::value(const QString& column) const {
    // on_row is checked first so a read off the rows neither searches the columns nor warns.
    return on_row() ? value(this->column(column)) : QVariant();
}

QString Query::text(int column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

QString Query::text(const QString& column) const {
    return on_row() ? text(this->column(column)) : QString();
}

qint64 Query::integer(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toLongLong();
}

} // namespace store
