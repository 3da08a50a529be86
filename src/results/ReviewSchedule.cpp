#include "results/ReviewSchedule.h"

#include "results/QuestionFigures.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace results {

QList<QuestionHistory> question_histories(const QList<AnswerPoint>& answers,
                                          const QList<RunPoint>& runs) {
    QHash<qint64, QDateTime> started;
    for (const RunPoint& r : runs)
        started.insert(r.id, r.started);
    QHash<QString, qsizetype> index;
    QList<QuestionHistory> result;
    for (const AnswerPoint& a : answers) {
        const auto when = started.constFind(a.run_id);
        if (when == started.cend())
            continue;
        const QString id = question_identity(a.question_key, a.question_name);
        auto found = index.constFind(id);
        if (found == index.cend()) {
            found = index.insert(id, result.size());
            result.append(QuestionHistory{id, a.question_key, a.question_name, {}});
        }
        QuestionHistory& h = result[*found];
        h.name = a.question_name;
        // A question asked twice in a run is judged on the run as a whole.
        if (!h.attempts.isEmpty() && h.attempts.last().when == *when) {
            h.attempts.last().time_ms = qMax(h.attempts.last().time_ms, a.time_ms);
            h.attempts.last().errors += a.errors;
        } else {
            h.attempts << Attempt{*when, a.time_ms, a.errors};
        }
    }
    return result;
}

// An SM-2-like rule. Each run in which the question was asked is graded
//   q = 1 when it was answered wrong,
//   q = 3 when right but slower than the question's own median time,
//   q = 5 when right at or under its median.
// The easiness starts at EF = 2.5 and after each run becomes
//   EF' = max(1.3, EF + 0.1 - (5 - q) * (0.08 + (5 - q) * 0.02))
// (+0.1 for q = 5, -0.14 for q = 3, -0.54 for q = 1), and the interval until the
// question is due again, counted from that run, is
//   q = 1: 0 days, and the count of good runs n restarts at 0 (due at once),
//   q = 3: 1 day, n kept,
//   q = 5: n := n + 1; I = 1 day for n = 1, 6 days for n = 2, else round(I * EF)
//          with the easiness before this run.
Review review_of(const QuestionHistory& history) {
    Review review{history.identity, history.question_key, history.name, {}, 2.5, 0};
    QList<qint64> times;
    for (const Attempt& a : history.attempts)
        times << a.time_ms;
    const qint64 median = median_of(times);
    int good_runs = 0;
    for (const Attempt& a : history.attempts) {
        const int q = a.errors > 0 ? 1 : a.time_ms > median ? 3 : 5;
        if (q == 1) {
            good_runs = 0;
            review.interval_days = 0;
        } else if (q == 3) {
            review.interval_days = 1;
        } else {
            ++good_runs;
            review.interval_days = good_runs == 1 ? 1
                                   : good_runs == 2
                                       ? 6
                                       : int(std::lround(review.interval_days * review.easiness));
        }
        review.easiness = std::max(1.3, review.easiness + 0.1 - (5 - q) * (0.08 + (5 - q) * 0.02));
        review.due = a.when.addDays(review.interval_days);
    }
    return review;
}

QList<Review> due_reviews(const QList<QuestionHistory>& histories, const QDateTime& now) {
    QList<Review> due;
    for (const QuestionHistory& h : histories) {
        if (h.attempts.isEmpty())
            continue;
        const Review r = review_of(h);
        if (r.due <= now)
            due << r;
    }
    std::stable_sort(due.begin(), due.end(), [](const Review& a, const Review& b) {
        if (a.due != b.due)
            return a.due < b.due;
        if (a.easiness != b.easiness)
            return a.easiness < b.easiness;
        return a.name < b.name;
    });
    return due;
}

} // namespace results
