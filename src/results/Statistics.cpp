#include "results/Statistics.h"

#include "results/Numbers.h"

#include <cmath>

namespace results {

namespace {
// The rating reads the average as shown, to hundredths: a tenth off it for a run without
// errors, otherwise one more average per wrong question, shared over the correct ones.
std::optional<double> rating_of(const Statistics& s) {
    const int wrong = s.answered - s.correct;
    // A run with no answer at all has nothing to rate.
    if (s.answered == 0 || wrong > s.answered / 2.0)
        return std::nullopt;
    const double a = rounded(s.average, 2);
    const double total = double(s.total_ms) / 1000.0;
    return wrong == 0 ? a - a * 0.1 : (total + a * wrong) / s.correct;
}
} // namespace

Statistics compute_statistics(const ResultSheet& sheet) {
    Statistics s;
    s.answered = int(sheet.rows().size());
    s.question_count = sheet.question_count();
    // Every time of 10000 seconds or more shows as 10000, as the best time starts there.
    s.best_ms = s.answered > 0 ? 10'000'000 : 0;
    for (const DetailRow& row : sheet.rows()) {
        s.errors += row.errors;
        s.most = qMax(s.most, row.errors);
        s.correct += row.errors == 0 ? 1 : 0;
        s.total_ms += row.time_ms;
        s.worst_ms = qMax(s.worst_ms, row.time_ms);
        s.best_ms = qMin(s.best_ms, row.time_ms);
    }
    s.average = s.answered > 0 ? double(s.total_ms) / 1000.0 / s.answered : 0;
    s.rating = rating_of(s);
    return s;
}

StatisticsText statistics_text(const Statistics& s, const QLocale& locale) {
    StatisticsText t;
    // Correct answers are a share of the questions the run was set to ask.
    const double percent =
        s.question_count > 0 ? std::round(100.0 * s.correct / s.question_count) : 0;
    t.answered = QString::number(s.answered);
    t.errors = QString::number(s.errors);
    t.most = QString::number(s.most);
    t.correct = QString::number(s.correct) + '/' + QString::number(s.question_count) + ' ' +
                QString::number(int(percent)) + '%';
    t.total = seconds_text(s.total_ms, locale);
    t.worst = seconds_text(s.worst_ms, locale);
    t.best = seconds_text(s.best_ms, locale);
    t.average = fixed_number(s.average, 2, locale);
    t.per_minute = fixed_number(s.average > 0 ? 60 / s.average : 0, 1, locale);
    t.rating = s.rating ? fixed_number(*s.rating, 2, locale) : QStringLiteral("Failed");
    return t;
}

QString elapsed_text(qint64 milliseconds, TestKind kind, const QLocale& locale) {
    return fixed_number(double(milliseconds) / 1000.0, kind == TestKind::Key ? 2 : 1, locale);
}

QString run_options_text(const QString& mode_text, bool in_order) {
    return mode_text + QStringLiteral(" run in \"") +
           (in_order ? QStringLiteral("As Defined") : QStringLiteral("Random")) +
           QStringLiteral("\" order");
}

} // namespace results
