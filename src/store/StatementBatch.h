#pragma once

#include "platform/Result.h"

#include <QStringList>

namespace store {

class Command;
class Connection;

// Runs the statements through `command` in one transaction of `connection`: all of them
// take effect, or none when one fails.
platform::Result run_all_or_none(Connection& connection, Command& command,
                                 const QStringList& statements);

} // namespace store
