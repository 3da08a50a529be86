#pragma once

#include <QString>
#include <functional>

namespace store {

class Connection;

// Runs one INSERT, UPDATE or DELETE. A save or delete runs it guarded: when the engine
// reports an error the common failure message is shown and the caller learns of it.
class Command {
public:
    explicit Command(Connection& connection);

    [[nodiscard]] bool execute(const QString& statement);
    // For the few changes whose failure is not reported to the user.
    bool execute_unguarded(const QString& statement);

    // What a guarded failure shows (update_failed_msg).
    static void set_failure_report(std::function<void()> report);

private:
    bool run(const QString& statement);

    Connection& m_connection;
};

} // namespace store
