#include "store/Command.h"

#include "store/Connection.h"
#include "store/SqlText.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace store {

Command::Command(Connection& connection) : m_connection(connection) {}

bool Command::run(const QString& statement) {
    m_connection.statement_log() << statement;
    QSqlQuery q(m_connection.database());
    if (q.exec(to_engine_sql(statement)))
        return true;
    qWarning().noquote() << "Change failed:" << q.lastError().text();
    return false;
}

bool Command::execute(const QString& statement) {
    if (run(statement))
        return true;
    if (m_report)
        m_report();
    return false;
}

bool Command::execute_unguarded(const QString& statement) {
    return run(statement);
}

} // namespace store
