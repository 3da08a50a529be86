#include "store/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <atomic>

namespace store {

namespace {
QString next_connection_name(const char* prefix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++counter);
}

bool has_sqlite_header(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}
} // namespace

Connection::Connection() : m_name(next_connection_name("group")) {}

Connection::~Connection() {
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::is_sound_database(const QString& file) {
    if (!QFileInfo(file).isFile() || !has_sqlite_header(file))
        return false;
    const QString name = next_connection_name("check");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
                 q.value(0).toString() == QLatin1String("ok");
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool Connection::open(const QString& file) {
    close();
    if (!is_sound_database(file))
        return false;
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    if (!db.open())
        return false;
    m_file = file;
    return true;
}

void Connection::close() {
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
    m_file.clear();
}

bool Connection::is_open() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(m_name, false);
}

} // namespace store
