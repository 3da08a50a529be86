#pragma once

#include "platform/Result.h"

#include <QString>

class QSqlError;

// What the connections of the program that are not the group's (the history, the desk)
// have in common when the engine refuses: its own words, and a name for each connection.
namespace store {

// The engine's own words when there are any; Qt's add only which call failed.
QString engine_words(const QSqlError& error);
// "what: the engine's words", as a failed result.
platform::Result sql_failure(const QString& what, const QSqlError& error);
// A connection name of its own ("prefix-N"), so threads and objects never share one.
QString unique_connection_name(const QString& prefix);

} // namespace store
