#pragma once

#include "results/HistoryQuery.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace results {

// One run's answers to one question.
struct Attempt {
    QDateTime when;     // when the run started
    qint64 time_ms = 0; // the slowest of its answers in that run
    int errors = 0;     // their errors together
};

// Every run in which a question was asked, oldest first.
struct QuestionHistory {
    QString identity;
    int question_key = 0;
    QString name;
    QList<Attempt> attempts;
};

// When a question is next due, and the state of the schedule that led there.
struct Review {
    QString identity;
    int question_key = 0;
    QString name;
    QDateTime due;
    double easiness = 2.5;
    int interval_days = 0;
};

// The histories of the questions answered in these runs, in the order first asked.
QList<QuestionHistory> question_histories(const QList<AnswerPoint>& answers,
                                          const QList<RunPoint>& runs);

Review review_of(const QuestionHistory& history);

// The questions due at `now`, longest overdue first (then the harder, then by name).
QList<Review> due_reviews(const QList<QuestionHistory>& histories, const QDateTime& now);

} // namespace results
