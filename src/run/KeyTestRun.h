#pragma once

#include "keys/CombinationInput.h"
#include "platform/KeyStroke.h"
#include "run/QuestionDeck.h"
#include "run/RunOptions.h"

#include <QString>
#include <QStringList>

namespace run {

// One custom key of a test's question query.
struct KeyQuestion {
    QString key;
    QString displayname;
    QString keys;
};

// One question of a run: the name asked, the combination expected, and the custom key's
// key. Name and combination stay apart: either may contain "=".
struct KeyEntry {
    QString question;
    QString expected;
    int key = 0;
};

// The entries of a run: every row of a filter test in row order, or the keys of a choice
// test in list order (a missing key is skipped, a repeated one asked twice).
QList<KeyEntry> key_test_entries(const QString& test_text, const QList<KeyQuestion>& rows);

// The practice help after the n-th wrong answer.
QString practice_help(int errors, const QString& pressed, const QString& expected);

// What the key test window shows and records; the run tells it.
class KeyTestView {
public:
    virtual ~KeyTestView() = default;
    virtual void show_question(int number, int total, const QString& question) = 0;
    virtual void show_help(const QString& text) = 0;
    virtual void wrong_answer() = 0; // beep
    virtual void record_answer(int number, const QString& question, const QString& time,
                               const QString& errors, const QString& expected,
                               const QString& details, int question_key) = 0;
    virtual void run_ended(const QString& elapsed) = 0;
};

// A key test from its first question to its end: takes the window's key strokes through
// the combination recorder, times each question from when it is shown to the instant of
// the key that answers it, and counts wrong combinations. A time limit is measured on the
// same clock as the answers: a key that moved at or after the limit is too late, and a
// run the limit ended lasted exactly the limit. However a question ends, the keys still
// held then answer nothing on the next one.
class KeyTestRun {
public:
    explicit KeyTestRun(KeyTestView& view) : m_view(view) {}

    void begin(const QList<KeyEntry>& entries, const RunOptions& options, qint64 now);
    void key(const platform::KeyStroke& stroke);
    void time_up(qint64 now);
    void stop() {
        m_stopped = true;
        m_running = false;
    }

    bool running() const { return m_running; }
    int current() const { return m_current; }
    QString expected() const { return m_expected; }
    QString question() const { return m_question; }

private:
    void ask_next_question(qint64 now);
    void finish_question(qint64 now);
    void wrong_answer(const QString& text, qint64 now);
    bool past_limit(qint64 instant) const;

    KeyTestView& m_view;
    keys::CombinationInput m_input;
    QuestionDeck<KeyEntry> m_deck;
    RunOptions m_options;
    int m_current = 0;
    QString m_question;
    QString m_expected;
    int m_question_key = 0;
    int m_errors = 0;
    QString m_details;
    qint64 m_question_start = 0;
    qint64 m_test_start = 0;
    bool m_stopped = false;
    bool m_running = false;
};

} // namespace run
