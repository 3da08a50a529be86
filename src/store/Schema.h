#pragma once

#include <QStringList>

namespace store {

// The statements that make the three empty tables of a group database.
QStringList schema_statements();

} // namespace store
