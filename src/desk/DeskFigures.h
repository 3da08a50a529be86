#pragma once

#include "platform/Result.h"
#include "results/HistoryQuery.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace desk {

// What the desk view shows of one trader's runs of one test: the same figures whether
// read from the desk or worked out from that trader's own history.
struct TestFigures {
    int runs = 0;
    QDateTime last_run;
    std::optional<double> last_rating; // none when the last run failed
    int answers = 0;
    qint64 median_ms = 0;  // of every answer time (the mean of the middle two for an even count)
    double error_rate = 0; // share of answers with an error, 0 to 1
    bool operator==(const TestFigures&) const = default;
};

// From one test's runs and their answers as the history gives them.
TestFigures test_figures(const QList<results::RunPoint>& runs,
                         const QList<results::AnswerPoint>& answers);

struct DeskCell {
    QString login;
    QString display_name;
    int test_key = 0;
    QString test_name; // as the trader's latest run of it names it
    TestFigures figures;
};

// The longest period but all days that the desk keeps figures for (see the desk's
// run_figures); the desk view offers shorter ones.
inline constexpr int desk_days_kept = 31;

// The runs the desk view counts: of one group, of one mode or both, of the last so many
// days (up to desk_days_kept) up to `now`, or all.
struct DeskQuery {
    QString group;
    QString mode; // "Practice", "Test", or empty for both
    int days = 0;
    QDateTime now;
};

// The statement read_desk_cells runs and its values in order, for reading the same
// figures without making cells of them.
QString desk_cells_statement();
QVariantList desk_cells_values(const DeskQuery& query);
// A period's start as the desk's statements take it ("-infinity" for all of it), and its
// mode ("" for both).
QString desk_since(const DeskQuery& query);
QString desk_mode(const DeskQuery& query);

// Every trader's figures per test of the group, by display name and test, read from the
// desk over the open connection `connection` (a head reads all traders, a trader itself).
platform::Result read_desk_cells(const QString& connection, const DeskQuery& query,
                                 QList<DeskCell>& cells);

} // namespace desk
