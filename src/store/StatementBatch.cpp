/*
 * Opens a transaction on the connection, runs each statement in order through the command, rolls
 * back at the first refusal and otherwise commits.
 */
#include "store/StatementBatch.h"

#include "store/Command.h"
#include "store/Connection.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace store {

platform::Result run_all_or_none(Connection& connection, Command& command,
                                 const QStringList& statements) {
    QSqlDatabase db = connection.database();
    if (!db.transaction())
        return platform::Result::failure(db.lastError().text());
    for (const QString& statement : statements)
        if (const platform::Result done = command.execute(statement); !done) {
            // Undoes the statements already run before reporting, and keeps the failing result's
            // code.
            db.rollback();
            return platform::Result::failure(
                QStringLiteral("the database refused a change, so none was saved (") +
                    done.error + QLatin1Char(')'),
                done.code);
        }
    if (!db.commit()) {
        const QString why = db.lastError().text();
        // A failed commit leaves the transaction open, so it is rolled back too.
        db.rollback();
        return platform::Result::failure(why);
    }
    return {};
}

} // namespace store
