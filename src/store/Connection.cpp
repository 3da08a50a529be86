#include "store/Connection.h"

#include "platform/FileOps.h"
#include "store/CaseFolding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>

namespace store {

namespace {
QString next_connection_name(const char* prefix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++counter);
}

DatabaseCheck check_header(const QString& file) {
    QByteArray head;
    const platform::Result read = platform::read_file(file, head, 16);
    if (read.code == platform::not_a_regular_file)
        return {DatabaseProblem::NotDatabase, read.error};
    if (!read)
        return {read.code == ENOENT ? DatabaseProblem::Missing : DatabaseProblem::Unreadable,
                read.error};
    if (head != QByteArray("SQLite format 3", 16))
        return {DatabaseProblem::NotDatabase, file + QStringLiteral(": not a database")};
    return {};
}

// A journal that SQLite must play back before anybody may read the database: a change was
// cut short. An empty journal, or one whose header is zeroed, is finished with.
bool has_hot_journal(const QString& file) {
    QFile journal;
    if (!platform::open_regular_file(file + QStringLiteral("-journal"), journal))
        return false;
    char first = 0;
    return journal.getChar(&first) && first != 0;
}

QString not_writable(const QString& path) {
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return {};
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

// Playing a journal back writes the database and removes the journal: in a folder that
// cannot be written this fails, and the engine's failure would read as damage.
DatabaseCheck check_recoverable(const QString& file) {
    if (!has_hot_journal(file))
        return {};
    const QFileInfo info(file);
    for (const QString& path : {info.absolutePath(), info.absoluteFilePath()})
        if (const QString why = not_writable(path); !why.isEmpty())
            return {DatabaseProblem::ReadOnly, why};
    return {};
}

// A database made by something else, or one whose tables were dropped, is not a group:
// said once here rather than as an engine error at each statement.
DatabaseCheck check_tables(QSqlDatabase& db, const QString& file) {
    QSqlQuery q(db);
    QStringList tables;
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        while (q.next())
            tables << q.value(0).toString().toLower();
    q.finish();
    for (const char* needed : {"tblKeys", "tblScenarios", "tblTests"})
        if (!tables.contains(QLatin1String(needed).toString().toLower()))
            return {DatabaseProblem::NotGroup,
                    QDir::toNativeSeparators(file) +
                        QStringLiteral(": not a Brevik test group (it has no table %1)")
                            .arg(QLatin1String(needed))};
    return {};
}

// Read-write, so SQLite can roll back a journal a crash left behind ("hot journal"), and
// never created: "mode=rw" without the create flag.
void set_existing_file(QSqlDatabase& db, const QString& file) {
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(
        QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw"));
}

DatabaseCheck quick_check(QSqlDatabase& db) {
    if (!db.open())
        return {DatabaseProblem::Damaged, db.lastError().text()};
    QSqlQuery q(db);
    const bool ran = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next();
    const QString answer = ran ? q.value(0).toString() : q.lastError().text();
    q.finish();
    if (answer != QLatin1String("ok"))
        return {DatabaseProblem::Damaged, answer};
    return {};
}
} // namespace

Connection::Connection() : m_name(next_connection_name("group")) {}

Connection::~Connection() {
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::open(const QString& file) {
    close();
    m_check = check_header(file);
    if (m_check)
        m_check = check_recoverable(file);
    if (!m_check)
        return false;
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    set_existing_file(db, file);
    // Judged on the connection that is then used: a second connection only for the
    // check would open the file twice on every start and group change.
    m_check = quick_check(db);
    if (m_check)
        m_check = check_tables(db, file);
    if (!m_check) {
        db.close();
        return false;
    }
    if (!fold_case_in_database(engine_handle())) {
        m_check = {DatabaseProblem::Damaged,
                   QStringLiteral("the name comparison could not be set up")};
        db.close();
        return false;
    }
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

sqlite3* Connection::engine_handle() const {
    const QSqlDriver* driver = database().driver();
    if (!driver || !driver->isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace store
