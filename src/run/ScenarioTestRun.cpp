#include "run/ScenarioTestRun.h"

#include "keys/KeyRecorder.h"
#include "run/ChoiceShuffle.h"

namespace run {

namespace {
// The keys the recorder takes at the window's key-down event rather than its preview.
bool is_modifier(int vk) {
    return vk == 16 || vk == 17 || vk == 18;
}
} // namespace

QString ScenarioTestRun::first_error(const QString& pressed) {
    return QStringLiteral("Error. You pressed \"") + pressed +
           QStringLiteral("\". Only one more chance");
}

QString ScenarioTestRun::give_up_message() {
    return QStringLiteral("Your outta here. Press any key for next question");
}

void ScenarioTestRun::prepare(const QList<ScenarioQuestion>& questions, const RunOptions& options) {
    m_core.prepare(results::TestKind::Scenario, options);
    m_deck.reset(questions);
    m_giving_up = false;
    if (m_deck.empty())
        return;
    m_next = m_deck.draw(options.in_order);
    m_view.prepare_picture(m_next);
}

void ScenarioTestRun::start(qint64 now) {
    if (m_deck.empty())
        return;
    m_core.start(now);
    ask_next_question();
}

ShownQuestion ScenarioTestRun::shown_question(int number) {
    ShownQuestion shown{number, m_core.options().question_total, m_question, {}, {}};
    if (m_question.key_answer()) {
        m_expected = m_question.answer_keys;
        m_best_choice = m_question.answer_name;
    } else {
        const ChoiceSlots placed = shuffle_choices(m_question.choices);
        shown.placed = placed.texts;
        m_expected = placed.expected;
        m_best_choice = m_question.choice(1);
    }
    shown.reason_line = m_best_choice + QStringLiteral(" -- ") + m_question.reason;
    return shown;
}

void ScenarioTestRun::ask_next_question() {
    const int number = m_core.next_question();
    m_giving_up = false;
    m_question = m_next;
    m_question_start = m_view.show_question(shown_question(number));
    keys::recorder().recorder_set_target(m_expected);
    if (m_core.more_to_ask()) {
        m_next = m_deck.draw(m_core.options().in_order);
        m_view.prepare_picture(m_next);
    }
}

void ScenarioTestRun::finish_question(qint64 now) {
    // A key stamped while the frame was still being put on the screen took no time.
    const qint64 taken = std::max<qint64>(0, m_answer_time - m_question_start);
    m_core.answered(m_question.displayname, taken, m_best_choice, m_question.key.toInt());
    if (m_core.more_to_ask())
        ask_next_question();
    else
        m_core.finish(now);
}

void ScenarioTestRun::key(const platform::KeyStroke& stroke) {
    const std::optional<keys::StrokeResult> result = m_core.key(stroke);
    if (!result)
        return;
    if (m_giving_up) {
        give_up_key(stroke, *result);
        return;
    }
    if (result->kind == keys::StrokeResult::Matched) {
        m_answer_time = stroke.instant_ms;
        finish_question(stroke.instant_ms);
    } else if (result->kind == keys::StrokeResult::Completed) {
        judge(result->text, stroke.instant_ms);
    }
}

// While the best choice is shown, the next key goes on: a modifier at its key-down,
// another key when its combination completes, or matches. The keys of the wrong answer,
// held on and repeating or let go, are spent and are not that key.
void ScenarioTestRun::give_up_key(const platform::KeyStroke& stroke,
                                  const keys::StrokeResult& result) {
    switch (result.kind) {
    case keys::StrokeResult::Matched:
        m_answer_time = stroke.instant_ms;
        break;
    case keys::StrokeResult::Completed:
        break; // the answer time stays the one taken at the second error
    case keys::StrokeResult::Nothing:
        if (!(stroke.press && is_modifier(stroke.vk)))
            return;
        // The keys pressed with this modifier belong to the key that goes on.
        m_core.use_up_combination();
        break;
    case keys::StrokeResult::Spent:
        return;
    }
    finish_question(stroke.instant_ms);
}

void ScenarioTestRun::judge(const QString& text, qint64 instant) {
    if (text == m_expected) {
        m_answer_time = instant;
        finish_question(instant);
        return;
    }
    const int errors = m_core.wrong_answer(text);
    const bool practice = m_core.options().practice;
    if (practice && errors == 1) {
        m_view.show_error(first_error(text));
        return;
    }
    m_answer_time = instant;
    if (!practice) {
        finish_question(instant);
        return;
    }
    m_view.show_error(give_up_message());
    m_view.show_reason();
    m_giving_up = true;
}

} // namespace run
