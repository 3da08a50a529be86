/*
 * Sets up the desk from the command line: opens it under a private connection name, brings its
 * schema up to date, and prints the outcome, returning 0 or 1 as the exit code.
 */
#include "shell/DeskSetup.h"

#include "store/DeskSchema.h"

#include <QSqlDatabase>
#include <cstdio>

namespace shell {

int set_up_desk(const QString& conninfo) {
    const QString connection = QStringLiteral("desk-setup");
    platform::Result done = store::open_desk(connection, conninfo);
    store::DeskSchemaUpdate update;
    if (done)
        done = store::update_desk_schema(connection, store::desk_migrations_folder(), &update);
    // The connection is dropped on every path before anything is reported.
    QSqlDatabase::removeDatabase(connection);
    if (!done) {
        std::fprintf(stderr, "brevik: %s\n", qPrintable(done.error));
        return 1;
    }
    if (update.from == update.to)
        std::printf("The desk is up to date (schema version %d).\n", update.to);
    else
        std::printf("The desk's schema went from version %d to %d.\n", update.from, update.to);
    return 0;
}

} // namespace shell
