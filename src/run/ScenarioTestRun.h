#pragma once

#include "keys/CombinationInput.h"
#include "platform/KeyStroke.h"
#include "results/ResultSheet.h"
#include "run/QuestionDeck.h"
#include "run/RunOptions.h"
#include "run/ScenarioQuestion.h"

#include <QString>
#include <QStringList>

namespace run {

// One question as the window shows it.
struct ShownQuestion {
    int number = 0;
    int total = 0;
    ScenarioQuestion question;
    QStringList placed;  // multiple choice: the choice texts in screen order
    QString reason_line; // best choice + " -- " + reason
};

// What the scenario test window shows and records; the run tells it.
class ScenarioTestView {
public:
    virtual ~ScenarioTestView() = default;
    // Shows the question and returns the instant its frame was on the screen.
    virtual qint64 show_question(const ShownQuestion& shown) = 0;
    // The question after the current one, known early so its picture is ready in time.
    virtual void prepare_picture(const ScenarioQuestion& next) = 0;
    virtual void show_error(const QString& text) = 0;
    virtual void show_reason() = 0;
    virtual void wrong_answer() = 0; // beep
    virtual void record_answer(int number, const results::DetailRow& row) = 0;
    virtual void run_ended(const QString& elapsed) = 0;
};

// A scenario test from its first question to its end. Each question is answered by the
// number of the slot that holds the best choice, or by a custom key's combination; keys
// go through the combination recorder. A practice gives two chances and then shows the
// best choice with its reason until the next key; a test gives one chance. A question's
// time runs from the frame that shows it to the instant of the key that decides it.
// However a question ends, the keys still held then answer nothing on the next one.
class ScenarioTestRun {
public:
    explicit ScenarioTestRun(ScenarioTestView& view) : m_view(view) {}

    // Takes the run's questions and draws the first, so its picture can be decoded while
    // the instructions are read.
    void prepare(const QList<ScenarioQuestion>& questions, const RunOptions& options);
    void start(qint64 now);
    void key(const platform::KeyStroke& stroke);
    void time_up(qint64 now);
    void stop();

    bool running() const { return m_running; }
    int current() const { return m_current; }
    QString expected() const { return m_expected; }
    QString best_choice() const { return m_best_choice; }
    bool giving_up() const { return m_giving_up; }

    static QString first_error(const QString& pressed);
    static QString give_up_message();

private:
    void ask_next_question();
    void finish_question(qint64 now);
    void judge(const QString& text, qint64 instant);
    void give_up_key(const platform::KeyStroke& stroke, const keys::StrokeResult& result);
    ShownQuestion shown_question();

    ScenarioTestView& m_view;
    keys::CombinationInput m_input;
    QuestionDeck<ScenarioQuestion> m_deck;
    ScenarioQuestion m_next;
    ScenarioQuestion m_question;
    RunOptions m_options;
    int m_current = 0;
    QString m_expected;
    QString m_best_choice;
    int m_errors = 0;
    QString m_details;
    qint64 m_question_start = 0;
    qint64 m_answer_time = 0;
    qint64 m_test_start = 0;
    bool m_time_up = false;
    bool m_running = false;
    bool m_giving_up = false;
};

} // namespace run
