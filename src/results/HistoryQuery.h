#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace results {

// A test as the history knows it: its group and key, and the name of its latest run.
struct HistoryTest {
    QString group;
    int test_key = 0;
    QString kind;
    QString test_name;
};

// Which runs the progress window looks at.
struct HistoryFilter {
    QString group;
    int test_key = 0;
    QString mode; // "Practice", "Test", or empty for both
    int days = 0; // the last so many days up to `now`; 0 for all
    QDateTime now;
};

// One run as the progress charts plot it.
struct RunPoint {
    qint64 id = 0;
    QDateTime started;
    std::optional<double> rating; // none for a failed run
    int answered = 0;
    qint64 test_time_ms = 0;
};

// One answer as the question figures and the schedule read it.
struct AnswerPoint {
    qint64 run_id = 0;
    int question_key = 0;
    QString question_name;
    QString expected;
    qint64 time_ms = 0;
    int errors = 0;
    QString error_details;
};

// Why the history could not be read.
struct ReadFailure {
    QString text;         // for the user: names the file and says what went wrong
    bool damaged = false; // the file itself is damaged, not only out of reach
    explicit operator bool() const { return !text.isEmpty(); }
};

// A practice of the questions a test's history says are due, for the owner of the
// windows to run like any other test.
struct PracticeRequest {
    QString group;
    int test_key = 0;
    QString test_name;
    QString kind;
    QList<int> question_keys; // most due first
};

} // namespace results
