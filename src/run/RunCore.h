#pragma once

#include "keys/CombinationInput.h"
#include "platform/KeyStroke.h"
#include "results/ResultSheet.h"
#include "run/RunOptions.h"

#include <QString>
#include <memory>
#include <optional>

class QObject;

namespace platform {
class LimitTimer;
}

namespace run {

// What a run of either kind tells its window besides its questions.
class RunView {
public:
    virtual ~RunView() = default;
    virtual void wrong_answer() = 0; // beep
    // The run reached its end, by its last answer or by the time limit.
    virtual void run_ended(const results::ResultSheet& sheet) = 0;
};

// What a key test and a scenario test share from the first question to the end: the
// combination input, the time limit, the numbering of the questions and the result
// sheet. The limit is measured on the clock the answers are stamped on: a key that moved
// at or after it is too late and ends the run, and a run the limit ended lasted exactly
// the limit, however late its timer fired. However a question ends, the keys still held
// then answer nothing on the next one. The kind of run judges what a completed
// combination means and decides when a question ends.
class RunCore {
public:
    // The limit timer is a child of `timer_owner`, the window, which finds it as "Timer1";
    // without one the core keeps it itself.
    RunCore(RunView& view, QObject* timer_owner);
    ~RunCore();
    RunCore(const RunCore&) = delete;
    RunCore& operator=(const RunCore&) = delete;

    // A new run: its sheet starts with no rows, so a run that ends before its first
    // answer shows none rather than a row of the run before.
    void prepare(results::TestKind kind, const RunOptions& options);
    // The first question is about to be asked: the limit runs from `now`.
    void start(qint64 now);
    // A key stroke of a running run through the combination input; nothing once the run
    // is over, and nothing for a stroke at or after the limit, which ends the run.
    std::optional<keys::StrokeResult> key(const platform::KeyStroke& stroke);
    // After a give-up the next key goes on at its first key-down.
    void use_up_combination() { m_input.use_up_combination(); }

    // The number of the question asked next, from 1.
    int next_question();
    bool more_to_ask() const { return m_number < m_options.question_total; }
    // A wrong combination: counted against the question with its text, and beeped.
    // Returns the question's errors so far.
    int wrong_answer(const QString& text);
    // The question ended with an answer: its row goes on the sheet.
    void answered(const QString& question, qint64 time_ms, const QString& best_choice,
                  int question_key);
    // The run ends after its last question.
    void finish(qint64 now);
    // The limit struck; the question still open is not recorded.
    void time_up(qint64 now);
    // The window closed before the end: the run ends without results.
    void stop();

    bool running() const { return m_running; }
    int number() const { return m_number; }
    const RunOptions& options() const { return m_options; }
    const results::ResultSheet& sheet() const { return m_sheet; }
    platform::LimitTimer& limit_timer() { return *m_timer; }

private:
    bool past_limit(qint64 instant) const;
    void end(qint64 elapsed_ms);

    RunView& m_view;
    std::unique_ptr<platform::LimitTimer> m_own_timer;
    platform::LimitTimer* m_timer = nullptr;
    keys::CombinationInput m_input;
    results::ResultSheet m_sheet;
    RunOptions m_options;
    int m_number = 0;
    int m_errors = 0;
    QString m_details;
    qint64 m_start = 0;
    bool m_running = false;
};

} // namespace run
