#pragma once

#include "desk/DeskFigures.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <optional>

namespace desk {

// What a head of desk asks of a trader's last run of a test: a rating no higher than
// max_rating and a share of answers with an error no higher than max_error_rate.
struct PassMark {
    QString group;
    int test_key = 0;
    double max_rating = 0;
    double max_error_rate = 0; // 0 to 1
    bool operator==(const PassMark&) const = default;
};

// How a trader stands on a test against its pass mark. A failed last run (no rating)
// fails whatever the mark.
enum class Verdict { NoRuns, NoMark, Pass, Fail };
Verdict verdict_of(const TestFigures& figures, const std::optional<PassMark>& mark);
// "Pass", "Fail", "No mark", "No runs": the verdict told without its colour.
QString verdict_text(Verdict verdict);

// The pass marks of a group's tests, as every head of the desk sees them.
platform::Result read_pass_marks(const QString& connection, const QString& group,
                                 QList<PassMark>& marks);
// Sets or replaces a test's pass mark; the desk refuses it to anyone but a head.
platform::Result write_pass_mark(const QString& connection, const PassMark& mark);

} // namespace desk
