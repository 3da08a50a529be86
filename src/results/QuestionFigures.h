#pragma once

#include "results/HistoryQuery.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace results {

// A question of the history is its key in the group; answers recorded without a key
// are told apart by the name they were asked with.
QString question_identity(int question_key, const QString& question_name);

// What the progress window shows of one question.
struct QuestionFigures {
    QString identity;
    int question_key = 0;
    QString name; // the name of its latest answer
    int answers = 0;
    qint64 median_ms = 0;          // of all its answer times
    std::optional<qint64> best_ms; // its fastest answer without an error
    double error_rate = 0;         // share of answers with an error, 0 to 1
    QString most_frequent_wrong;   // the wrong combination given most often
};

// The wrong combination given most often in these error details (each the wrong
// combinations of one answer, joined by ", " as the runners join them); of equally
// frequent ones the first in text order.
QString most_frequent_wrong(const QStringList& error_details);
// The same, counted as the answers come: adds the wrong combinations of one answer's
// error details to `counts`, and picks the most frequent of them.
void count_wrong(QHash<QString, int>& counts, const QString& error_details);
QString most_frequent_of(const QHash<QString, int>& counts);
// The `count` questions of the largest median time, slowest first.
QList<QuestionFigures> slowest_questions(QList<QuestionFigures> figures, int count);
// The median of a list of times (the mean of the middle two for an even count).
qint64 median_of(QList<qint64> times);

} // namespace results
