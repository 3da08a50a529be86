#include "run/ScenarioTestRun.h"

#include "keys/KeyRecorder.h"
#include "results/Numbers.h"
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
    m_options = options;
    m_deck.reset(questions);
    m_current = 0;
    m_time_up = false;
    m_running = false;
    m_giving_up = false;
    if (m_deck.empty())
        return;
    m_next = m_deck.draw(m_options.in_order);
    m_view.prepare_picture(m_next);
}

void ScenarioTestRun::start(qint64 now) {
    if (m_deck.empty())
        return;
    m_running = true;
    m_input.start();
    m_test_start = now;
    ask_next_question();
}

void ScenarioTestRun::stop() {
    m_time_up = true;
    m_running = false;
}

ShownQuestion ScenarioTestRun::shown_question() {
    ShownQuestion shown{m_current, m_options.question_total, m_question, {}, {}};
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
    if (m_time_up)
        return;
    ++m_current;
    m_errors = 0;
    m_details.clear();
    m_giving_up = false;
    m_question = m_next;
    m_question_start = m_view.show_question(shown_question());
    keys::recorder().recorder_set_target(m_expected);
    if (m_current < m_options.question_total) {
        m_next = m_deck.draw(m_options.in_order);
        m_view.prepare_picture(m_next);
    }
}

void ScenarioTestRun::finish_question(qint64 now) {
    m_input.spend_held();
    if (!m_time_up) {
        // A key stamped while the frame was still being put on the screen took no time.
        const qint64 taken = std::max<qint64>(0, m_answer_time - m_question_start);
        m_view.record_answer(m_current, {m_question.displayname, results::seconds_text(taken),
                                         QString::number(m_errors), m_best_choice, m_details,
                                         m_question.key.toInt()});
    }
    if (m_current < m_options.question_total) {
        ask_next_question();
        return;
    }
    m_running = false;
    m_view.run_ended(results::fixed_number(double(now - m_test_start) / 1000.0, 1));
}

void ScenarioTestRun::key(const platform::KeyStroke& stroke) {
    if (!m_running || m_time_up)
        return;
    const keys::StrokeResult result = m_input.key(stroke);
    if (m_giving_up) {
        give_up_key(stroke, result);
        return;
    }
    if (result.kind == keys::StrokeResult::Matched) {
        m_answer_time = stroke.instant_ms;
        finish_question(stroke.instant_ms);
    } else if (result.kind == keys::StrokeResult::Completed) {
        judge(result.text, stroke.instant_ms);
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
        m_input.use_up_combination();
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
    ++m_errors;
    m_details = m_details.isEmpty() ? text : m_details + QStringLiteral(", ") + text;
    m_view.wrong_answer();
    if (m_options.practice && m_errors == 1) {
        m_view.show_error(first_error(text));
        return;
    }
    m_answer_time = instant;
    if (!m_options.practice) {
        finish_question(instant);
        return;
    }
    m_view.show_error(give_up_message());
    m_view.show_reason();
    m_giving_up = true;
}

void ScenarioTestRun::time_up(qint64 now) {
    if (!m_running)
        return;
    m_time_up = true;
    m_current = m_options.question_total + 1;
    finish_question(now);
}

} // namespace run
