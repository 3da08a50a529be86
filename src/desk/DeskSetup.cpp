/*
 * Opens the desk under its own connection name, applies the shipped schema migrations and drops
 * the connection. It then reports the outcome as an exit status, with one line on standard output
 * or standard error.
 */
#include "desk/DeskSetup.h"

#include "desk/DeskSchema.h"

#include <QSqlDatabase>
#include <cstdio>

namespace desk {

int set_up_desk(const QString& conninfo) {
    const QString connection = QStringLiteral("desk-setup");
    platform::Result done = desk::open_desk(connection, conninfo);
    desk::DeskSchemaUpdate update;
    if (done)
        done = desk::update_desk_schema(connection, desk::desk_migrations_folder(), &update);
    // Removed whether or not the open or the update succeeded, once nothing more is done under the
    // name.
    QSqlDatabase::removeDatabase(connection);
    if (!done) {
        std::fprintf(stderr, "brevik: %s\n", qPrintable(done.error));
        return 1;
    }
    // Equal versions mean no migration was applied.
    if (update.from == update.to)
        std::printf("The desk is up to date (schema version %d).\n", update.to);
    else
        std::printf("The desk's schema went from version %d to %d.\n", update.from, update.to);
    return 0;
}

} // namespace desk
