/*
 * Builds the history rows of a finished run. The run row comes from its context and the sheet's
 * counts, with one answer row per detail row in sheet order. Its totals and rating come from
 * compute_statistics, the same figures the results window shows.
 */
#include "results/HistoryRecord.h"

#include "results/Numbers.h"
#include "results/Statistics.h"

namespace results {

HistoryRecord history_record(const ResultSheet& sheet, const RunContext& context) {
    HistoryRecord record;
    HistoryRun& run = record.run;
    run.group = context.group;
    run.test_key = context.test_key;
    run.test_name = context.test_name;
    run.kind = context.kind;
    run.mode = context.mode;
    run.order = context.in_order ? QStringLiteral("As Defined") : QStringLiteral("Random");
    run.started = context.started;
    // The sheet's question count can exceed the answered count taken from the statistics below.
    run.question_total = sheet.question_count();
    run.elapsed_ms = sheet.elapsed_ms();

    int number = 0;
    for (const DetailRow& row : sheet.rows()) {
        HistoryAnswer answer;
        // Numbers start at 1 and follow the sheet's row order.
        answer.number = ++number;
        answer.question_key = row.question_key;
        answer.question_name = row.question;
        answer.expected = row.best_choice;
        answer.time_ms = row.time_ms;
        answer.errors = row.errors;
        answer.error_details = row.error_details;
        record.answers << answer;
    }
    const Statistics stats = compute_statistics(sheet);
    run.answered = stats.answered;
    run.correct = stats.correct;
    run.errors = stats.errors;
    run.test_time_ms = stats.total_ms;
    // The rating the user was shown, to hundredths.
    if (stats.rating)
        run.rating = rounded(*stats.rating, 2);
    return record;
}

} // namespace results
