/*
 * Pure helpers from which a question's figures are built: a key or name identity, the median of
 * answer times, a count of wrong combinations with its most frequent one, and the order of the
 * slowest questions. They keep no state, and each works on copies or on the hash the caller passes
 * in.
 */
#include "results/QuestionFigures.h"

#include <QHash>
#include <algorithm>

namespace results {

// For example, key 7 gives "7", while key 0 asked as "Add" gives "name:Add"; the prefix keeps
// names from clashing with keys.
QString question_identity(int question_key, const QString& question_name) {
    return question_key > 0 ? QString::number(question_key)
                            : QStringLiteral("name:") + question_name;
}

// nth_element puts the element at mid in place, with smaller ones before it, so the lower middle
// is the largest of those. For example, {400,100,300,200} gives mid 2, upper 300, lower 200, and a
// median of 250.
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

void count_wrong(QHash<QString, int>& counts, const QString& error_details) {
    if (!error_details.isEmpty())
        for (const QString& wrong : error_details.split(QStringLiteral(", ")))
            ++counts[wrong];
}

// Ties go to the smallest text, which makes the result independent of QHash's iteration order;
// empty counts give an empty string.
QString most_frequent_of(const QHash<QString, int>& counts) {
    QString best;
    int best_count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best_count || (it.value() == best_count && it.key() < best)) {
            best = it.key();
            best_count = it.value();
        }
    return best;
}

QString most_frequent_wrong(const QStringList& error_details) {
    QHash<QString, int> counts;
    for (const QString& details : error_details)
        count_wrong(counts, details);
    return most_frequent_of(counts);
}

// stable_sort keeps the input order among equal medians.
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
