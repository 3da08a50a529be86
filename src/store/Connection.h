#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace store {

// Why a group database could not be opened.
enum class DatabaseProblem { None, Missing, Unreadable, NotDatabase, Damaged };

struct DatabaseCheck {
    DatabaseProblem problem = DatabaseProblem::None;
    QString detail; // the system's or the engine's own words
    explicit operator bool() const { return problem == DatabaseProblem::None; }
};

// The one connection to the open group's database ("hotdrill.kbt", SQLite).
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing, sound database. A missing file is never created. The file is
    // opened for writing, so a change a crash interrupted is rolled back before the file
    // is judged; one that is then not an SQLite database or fails its quick check is
    // refused. last_check() says why.
    bool open(const QString& file);
    void close();
    bool is_open() const;
    QString file() const { return m_file; }
    DatabaseCheck last_check() const { return m_check; }

    QSqlDatabase database() const;
    // The driver's own handle (null when closed); the Debian driver links the system
    // SQLite, the same library this one is linked with.
    sqlite3* engine_handle() const;
    // Every statement run on this connection, in the catalogue's form (tests read it).
    QStringList& statement_log() { return m_log; }

private:
    QString m_name;
    QString m_file;
    QStringList m_log;
    DatabaseCheck m_check;
};

} // namespace store
