/*
 * Checks in turn that the path is a file, that its first 16 bytes are the SQLite header, and that
 * Connection::is_sound_database accepts it. The first check to fail names the problem.
 */
#include "store/DatabaseFile.h"

#include "store/Connection.h"

#include <QFile>
#include <QFileInfo>

namespace store {

DatabaseProblem database_problem(const QString& file) {
    if (!QFileInfo(file).isFile())
        return DatabaseProblem::Missing;
    QFile f(file);
    // A file that cannot be opened for reading counts as not a database.
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3", 16))
        return DatabaseProblem::NotDatabase;
    return Connection::is_sound_database(file) ? DatabaseProblem::None : DatabaseProblem::Damaged;
}

} // namespace store
