#include "results/Statistics.h"

#include "results/Numbers.h"

#include <cmath>

namespace results {

namespace {
QString rating_text(int n, int correct, const QString& average, const QString& total,
                    const QLocale& locale) {
    const int wrong = n - correct;
    // A run with no answer at all has nothing to rate.
    if (n == 0 || wrong > n / 2.0)
        return QStringLiteral("Failed");
    const double a = read_number(average, locale);
    const double t2 = read_number(total, locale);
    const double rating = wrong == 0 ? a - a * 0.1 : (t2 + a * wrong) / correct;
    return fixed_number(rating, 2, locale);
}
} // namespace

Statistics compute_statistics(const ResultSheet& sheet, const QLocale& locale) {
    Statistics s;
    const int n = int(sheet.rows().size());
    int total_errors = 0, most = 0, correct = 0;
    double t = 0, worst = 0, best = 10000;
    for (const DetailRow& row : sheet.rows()) {
        const int e = row.errors.toInt();
        total_errors += e;
        most = qMax(most, e);
        correct += e == 0 ? 1 : 0;
        const double time = read_number(row.time, locale);
        t += time;
        worst = qMax(worst, time);
        best = qMin(best, time);
    }
    if (n == 0)
        best = 0;
    const int count = sheet.question_count().toInt();
    const double percent = count > 0 ? std::round(100.0 * correct / count) : 0;
    s.answered = QString::number(n);
    s.errors = QString::number(total_errors);
    s.most = QString::number(most);
    s.correct = QString::number(correct) + '/' + sheet.question_count() + ' ' +
                QString::number(int(percent)) + '%';
    s.total = general_number(t, locale);
    s.worst = general_number(worst, locale);
    s.best = general_number(best, locale);
    const double average = n > 0 ? t / n : 0;
    s.average = fixed_number(average, 2, locale);
    s.per_minute = fixed_number(average > 0 ? 60 / average : 0, 1, locale);
    s.rating = rating_text(n, correct, s.average, s.total, locale);
    return s;
}

QString run_options_text(const QString& mode_text, bool in_order) {
    return mode_text + QStringLiteral(" run in \"") +
           (in_order ? QStringLiteral("As Defined") : QStringLiteral("Random")) +
           QStringLiteral("\" order");
}

} // namespace results
