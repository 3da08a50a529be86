#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace store {

// The one connection to the open group's database ("hotdrill.kbt", SQLite).
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing, sound database. A missing file is never created; a file that
    // is not an SQLite database or fails its quick check is left untouched and refused.
    bool open(const QString& file);
    void close();
    bool is_open() const;
    QString file() const { return m_file; }

    QSqlDatabase database() const;
    // Every statement run on this connection, in the catalogue's form (tests read it).
    QStringList& statement_log() { return m_log; }

    // The checks of open(), without opening for writing.
    static bool is_sound_database(const QString& file);

private:
    QString m_name;
    QString m_file;
    QStringList m_log;
};

} // namespace store
