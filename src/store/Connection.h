#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace store {

// Why a group database could not be opened. ReadOnly: a change cut short must be rolled
// back before the file can be read, and the folder or the file cannot be written; the
// group is not damaged. NotGroup: a sound database without the tables of a test group.
enum class DatabaseProblem { None, Missing, Unreadable, NotDatabase, Damaged, ReadOnly, NotGroup };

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

    // Opens an existing, sound database. A missing file is never created, and only a
    // regular file is opened. The file is opened for writing, so a change a crash
    // interrupted is rolled back before the file is judged; when that cannot be done for
    // want of write access nothing is opened. A file that is then not an SQLite database,
    // fails its quick check or lacks a group's tables is refused. last_check() says why.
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
