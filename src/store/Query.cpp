#include "store/Query.h"

#include "store/Connection.h"
#include "store/SqlText.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace store {

Query::Query(Connection& connection) : m_connection(connection) {}

void Query::report_error(const QString& message) const {
    if (m_report)
        m_report(message);
    else
        qWarning().noquote() << message;
}

bool Query::open(const QString& statement) {
    close();
    m_connection.statement_log() << statement;
    QSqlQuery q(m_connection.database());
    q.setForwardOnly(true);
    if (!q.exec(to_engine_sql(statement))) {
        report_error(q.lastError().text());
        return false;
    }
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        m_rows << row;
    }
    m_open = true;
    return true;
}

void Query::close() {
    m_columns.clear();
    m_rows.clear();
    m_row = 0;
    m_open = false;
}

QVariant Query::value(const QString& column) const {
    if (eof() || m_row < 0)
        return {};
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return m_rows[m_row].value(i);
    qWarning().noquote() << "No column" << column;
    return {};
}

QString Query::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 Query::integer(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? 0 : v.toLongLong();
}

} // namespace store
