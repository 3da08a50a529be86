#pragma once

#include "platform/KeyStroke.h"
#include "results/ResultSheet.h"
#include "run/QuestionDeck.h"
#include "run/RunCore.h"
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

// What the scenario test window shows; the run tells it.
class ScenarioTestView : public RunView {
public:
    // Shows the question and returns the instant its frame was on the screen.
    virtual qint64 show_question(const ShownQuestion& shown) = 0;
    // The question after the current one, known early so its picture is ready in time.
    virtual void prepare_picture(const ScenarioQuestion& next) = 0;
    virtual void show_error(const QString& text) = 0;
    virtual void show_reason() = 0;
};

// A scenario test from its first question to its end. Each question is answered by the
// number of the slot that holds the best choice, or by a custom key's combination. A
// practice gives two chances and then shows the best choice with its reason until the
// next key; a test gives one chance. A question's time runs from the frame that shows it
// to the instant of the key that decides it.
class ScenarioTestRun {
public:
    // The limit timer is a child of `timer_owner`, the window.
    explicit ScenarioTestRun(ScenarioTestView& view, QObject* timer_owner = nullptr)
        : m_view(view), m_core(view, timer_owner) {}

    // Takes the run's questions and draws the first, so its picture can be decoded while
    // the instructions are read; the run's sheet starts empty.
    void prepare(const QList<ScenarioQuestion>& questions, const RunOptions& options);
    void start(qint64 now);
    void key(const platform::KeyStroke& stroke);
    void time_up(qint64 now) { m_core.time_up(now); }
    void stop() { m_core.stop(); }

    bool running() const { return m_core.running(); }
    int current() const { return m_core.number(); }
    QString expected() const { return m_expected; }
    QString best_choice() const { return m_best_choice; }
    bool giving_up() const { return m_giving_up; }
    const results::ResultSheet& sheet() const { return m_core.sheet(); }

    static QString first_error(const QString& pressed);
    static QString give_up_message();

private:
    void ask_next_question();
    void finish_question(qint64 now);
    void judge(const QString& text, qint64 instant);
    void give_up_key(const platform::KeyStroke& stroke, const keys::StrokeResult& result);
    ShownQuestion shown_question(int number);

    ScenarioTestView& m_view;
    RunCore m_core;
    QuestionDeck<ScenarioQuestion> m_deck;
    ScenarioQuestion m_next;
    ScenarioQuestion m_question;
    QString m_expected;
    QString m_best_choice;
    qint64 m_question_start = 0;
    qint64 m_answer_time = 0;
    bool m_giving_up = false;
};

} // namespace run
