#pragma once

#include "platform/KeyStroke.h"
#include "run/QuestionDeck.h"
#include "run/RunCore.h"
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

// What the key test window shows; the run tells it.
class KeyTestView : public RunView {
public:
    virtual void show_question(int number, int total, const QString& question) = 0;
    virtual void show_help(const QString& text) = 0;
};

// A key test from its first question to its end: each question is the name of a custom
// key, answered by its combination and timed from when it is shown to the instant of
// the key that answers it. A practice counts wrong combinations and helps until the
// right one comes; a test takes one combination per question.
class KeyTestRun {
public:
    // The limit timer is a child of `timer_owner`, the window.
    explicit KeyTestRun(KeyTestView& view, QObject* timer_owner = nullptr)
        : m_view(view), m_core(view, timer_owner) {}

    // Takes the run's questions; its sheet starts empty.
    void prepare(const QList<KeyEntry>& entries, const RunOptions& options);
    // Asks the first question at `now`; a run with nothing to ask ends at once.
    void start(qint64 now);
    void key(const platform::KeyStroke& stroke);
    void time_up(qint64 now) { m_core.time_up(now); }
    void stop() { m_core.stop(); }

    bool running() const { return m_core.running(); }
    int current() const { return m_core.number(); }
    QString expected() const { return m_expected; }
    QString question() const { return m_question; }
    const results::ResultSheet& sheet() const { return m_core.sheet(); }

private:
    void ask_next_question(qint64 now);
    void finish_question(qint64 now);
    void wrong_answer(const QString& text, qint64 now);

    KeyTestView& m_view;
    RunCore m_core;
    QuestionDeck<KeyEntry> m_deck;
    QString m_question;
    QString m_expected;
    int m_question_key = 0;
    qint64 m_question_start = 0;
};

} // namespace run
