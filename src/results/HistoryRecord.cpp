#include "results/HistoryRecord.h"

#include "results/Numbers.h"
#include "results/Statistics.h"

#include <cmath>

namespace results {

namespace {
qint64 milliseconds(const QString& seconds, const QLocale& locale) {
    return std::llround(read_number(seconds, locale) * 1000.0);
}
} // namespace

HistoryRecord history_record(const ResultSheet& sheet, const RunContext& context,
                             const QLocale& locale) {
    HistoryRecord record;
    HistoryRun& run = record.run;
    run.group = context.group;
    run.test_key = context.test_key;
    run.test_name = context.test_name;
    run.kind = context.kind;
    run.mode = context.mode;
    run.order = context.in_order ? QStringLiteral("As Defined") : QStringLiteral("Random");
    run.started = context.started;
    run.question_total = sheet.question_count().toInt();
    run.elapsed_ms = milliseconds(sheet.elapsed(), locale);

    int number = 0;
    for (const DetailRow& row : sheet.rows()) {
        HistoryAnswer answer;
        answer.number = ++number;
        answer.question_key = row.question_key;
        answer.question_name = row.question;
        answer.expected = row.best_choice;
        answer.time_ms = milliseconds(row.time, locale);
        answer.errors = row.errors.toInt();
        answer.error_details = row.error_details;
        run.test_time_ms += answer.time_ms;
        run.errors += answer.errors;
        run.correct += answer.errors == 0 ? 1 : 0;
        record.answers << answer;
    }
    run.answered = int(record.answers.size());

    const Statistics stats = compute_statistics(sheet, locale);
    bool rated = false;
    const double rating = locale.toDouble(stats.rating, &rated);
    if (rated)
        run.rating = rating;
    return record;
}

} // namespace results
