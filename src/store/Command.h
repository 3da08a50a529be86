#pragma once

#include "platform/Result.h"

#include <QString>

namespace store {

class Connection;

// Runs one INSERT, UPDATE or DELETE. A failure carries the engine's words; whether the
// user is told, and how, is the caller's choice (the catalogue guards its saves).
class Command {
public:
    explicit Command(Connection& connection);

    [[nodiscard]] platform::Result execute(const QString& statement);

private:
    Connection& m_connection;
};

} // namespace store
