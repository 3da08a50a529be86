#pragma once

#include "results/ResultSheet.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace results {

// The figures of a run, worked out from its result sheet.
struct Statistics {
    int answered = 0;
    int errors = 0;
    int most = 0;    // the most errors of one question
    int correct = 0; // answered right at the first attempt
    int question_count = 0;
    qint64 total_ms = 0; // the test time: the sum of the answer times
    qint64 worst_ms = 0;
    qint64 best_ms = 0;
    double average = 0;           // seconds per answer, unrounded
    std::optional<double> rating; // seconds per question, lower is better; none: failed
};

Statistics compute_statistics(const ResultSheet& sheet);

// The results window's value boxes, as the window and the report show them.
struct StatisticsText {
    QString answered, errors, most, correct, total, worst, best, average, per_minute, rating;
};

StatisticsText statistics_text(const Statistics& stats, const QLocale& locale);

// Seconds from the start of a run to its end: a key test shows hundredths, a scenario
// test tenths.
QString elapsed_text(qint64 milliseconds, TestKind kind, const QLocale& locale);

// "Practice run in "Random" order"
QString run_options_text(const QString& mode_text, bool in_order);

} // namespace results
