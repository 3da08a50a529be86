#pragma once

#include <QString>

namespace store {

// Every text placed between single quotes in a statement passes through this.
QString double_apostrophes(const QString& text);

// The statements keep the catalogue's text; this one step turns its Access forms into
// SQLite's: "DELETE * FROM" and "DISTINCT(column)".
QString to_engine_sql(const QString& statement);

} // namespace store
