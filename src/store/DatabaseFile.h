#pragma once

#include <QString>

namespace store {

// What keeps a group database file from being opened, in terms a user can act on.
enum class DatabaseProblem { None, Missing, NotDatabase, Damaged };

DatabaseProblem database_problem(const QString& file);

} // namespace store
