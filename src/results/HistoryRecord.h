#pragma once

#include "results/ResultSheet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace results {

// What the history keeps of one run, besides the result sheet itself.
struct RunContext {
    QString group;     // the group's name as it was when the run was made
    int test_key = 0;  // tblTests key of the test
    QString test_name; // as listed when the run was made
    QString kind;      // "Keyboard" or "Scenario"
    QString mode;      // "Practice" or "Test"
    bool in_order = false;
    QDateTime started;
};

// One row of the history's runs table.
struct HistoryRun {
    QString group;
    int test_key = 0;
    QString test_name;
    QString kind;
    QString mode;
    QString order; // "As Defined" or "Random"
    QDateTime started;
    int question_total = 0;
    int answered = 0;
    int correct = 0;
    int errors = 0;
    qint64 elapsed_ms = 0;
    qint64 test_time_ms = 0;      // the sum of the answer times
    std::optional<double> rating; // none for a failed run
};

// One row of the history's answers table.
struct HistoryAnswer {
    int number = 0;        // position in the run, from 1
    int question_key = 0;  // 0 when the runner did not know it
    QString question_name; // as shown when it was asked
    QString expected;      // expected combination or best choice
    qint64 time_ms = 0;
    int errors = 0;
    QString error_details;
};

struct HistoryRecord {
    HistoryRun run;
    QList<HistoryAnswer> answers;
};

// The history rows of a finished run, from its result sheet; the run's figures are the
// ones the results window shows.
HistoryRecord history_record(const ResultSheet& sheet, const RunContext& context);

} // namespace results
