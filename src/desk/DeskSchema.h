#pragma once

#include "platform/Result.h"

#include <QString>

// The desk's PostgreSQL database, reached through Qt's QPSQL driver. The connection is
// named, so a worker thread can hold its own.
namespace desk {

// How the program reaches its desk: the libpq connection string ("host=desk.example
// port=5432 dbname=brevik user=alice sslmode=verify-full") and the password the user typed
// for this session, if any. Every connection of the program to its desk opens with one.
// Passwords otherwise come from libpq itself (~/.pgpass, PGPASSWORD) or a client
// certificate, never from a file of the program's.
struct DeskAccess {
    DeskAccess(QString conninfo = {}, QString password = {})
        : conninfo(std::move(conninfo)), password(std::move(password)) {}
    QString conninfo;
    QString password;
};

// Opens `connection_name` on the desk; nothing is added to what `access` says.
platform::Result open_desk(const QString& connection_name, const DeskAccess& access);

// The versioned migrations shipped with the program: NNN_name.sql in share/brevik-desk.
QString desk_migrations_folder();

struct DeskSchemaUpdate {
    int from = 0; // the desk's version before
    int to = 0;   // and after
};

// Applies every migration newer than the desk's schema_version, each whole or not at all,
// in the order of its number. Two set-ups at once apply each migration once.
platform::Result update_desk_schema(const QString& connection_name, const QString& folder,
                                    DeskSchemaUpdate* update = nullptr);

} // namespace desk
