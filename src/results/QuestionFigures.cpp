#include "results/QuestionFigures.h"

#include <QHash>
#include <algorithm>

namespace results {

namespace {

struct Tally {
    QuestionFigures figures;
    QList<qint64> times;
    int with_errors = 0;
    QHash<QString, int> wrong;
};

// The wrong combinations of one answer, as the runner joined them.
QStringList wrong_combinations(const QString& details) {
    return details.isEmpty() ? QStringList() : details.split(QStringLiteral(", "));
}

QString most_frequent(const QHash<QString, int>& counts) {
    QString best;
    int best_count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best_count || (it.value() == best_count && it.key() < best)) {
            best = it.key();
            best_count = it.value();
        }
    return best;
}

} // namespace

QString question_identity(int question_key, const QString& question_name) {
    return question_key > 0 ? QString::number(question_key)
                            : QStringLiteral("name:") + question_name;
}

qint64 median_of(QList<qint64> times) {
    if (times.isEmpty())
        return 0;
    const qsizetype mid = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + mid, times.end());
    const qint64 upper = times[mid];
    if (times.size() % 2 == 1)
        return upper;
    const qint64 lower = *std::max_element(times.begin(), times.begin() + mid);
    return (lower + upper) / 2;
}

QList<QuestionFigures> question_figures(const QList<AnswerPoint>& answers) {
    QHash<QString, qsizetype> index;
    QList<Tally> tallies;
    for (const AnswerPoint& a : answers) {
        const QString id = question_identity(a.question_key, a.question_name);
        auto found = index.constFind(id);
        if (found == index.cend()) {
            found = index.insert(id, tallies.size());
            tallies.append(Tally{});
            tallies.last().figures.identity = id;
            tallies.last().figures.question_key = a.question_key;
        }
        Tally& t = tallies[*found];
        t.figures.name = a.question_name;
        t.times << a.time_ms;
        if (a.errors > 0) {
            ++t.with_errors;
            for (const QString& w : wrong_combinations(a.error_details))
                ++t.wrong[w];
        } else if (!t.figures.best_ms || a.time_ms < *t.figures.best_ms) {
            t.figures.best_ms = a.time_ms;
        }
    }
    QList<QuestionFigures> result;
    result.reserve(tallies.size());
    for (Tally& t : tallies) {
        t.figures.answers = int(t.times.size());
        t.figures.median_ms = median_of(std::move(t.times));
        t.figures.error_rate = double(t.with_errors) / t.figures.answers;
        t.figures.most_frequent_wrong = most_frequent(t.wrong);
        result << t.figures;
    }
    return result;
}

QList<QuestionFigures> slowest_questions(QList<QuestionFigures> figures, int count) {
    std::stable_sort(figures.begin(), figures.end(),
                     [](const QuestionFigures& a, const QuestionFigures& b) {
                         return a.median_ms > b.median_ms;
                     });
    if (figures.size() > count)
        figures.resize(count);
    return figures;
}

} // namespace results
