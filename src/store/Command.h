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

    // What a guarded failure of this command shows (update_failed_msg).
    void set_failure_report(std::function<void()> report) { m_report = std::move(report); }

private:
    bool run(const QString& statement);

    Connection& m_connection;
    std::function<void()> m_report;
};

} // namespace store
