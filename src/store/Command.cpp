/*
 * Each statement goes to the connection's log before it runs, so failed statements are logged too.
 * A failure is warned and returned with the engine's text and its native code read as a number.
 */
#include "store/Command.h"

#include "store/Connection.h"
#include "store/SqlText.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace store {

Command::Command(Connection& connection) : m_connection(connection) {}

platform::Result Command::execute(const QString& statement) {
    m_connection.statement_log() << statement;
    QSqlQuery q(m_connection.database());
    if (q.exec(to_engine_sql(statement)))
        return platform::Result::success();
    const QSqlError error = q.lastError();
    qWarning().noquote() << "Change failed:" << error.text();
    return platform::Result::failure(error.text(), error.nativeErrorCode().toInt());
}

} // namespace store
