#include "run/KeyTestRun.h"

#include "keys/KeyRecorder.h"
#include "results/Numbers.h"
#include "store/TestEncoding.h"

namespace run {

QList<KeyEntry> key_test_entries(const QString& test_text, const QList<KeyQuestion>& rows) {
    const auto entry = [](const KeyQuestion& q) {
        return KeyEntry{q.displayname, q.keys, q.key.toInt()};
    };
    QList<KeyEntry> entries;
    if (store::is_filter_test(test_text)) {
        for (const KeyQuestion& q : rows)
            entries << entry(q);
        return entries;
    }
    for (const QString& key : test_text.split(',')) {
        for (const KeyQuestion& q : rows) {
            if (q.key == key) {
                entries << entry(q);
                break;
            }
        }
    }
    return entries;
}

QString practice_help(int errors, const QString& pressed, const QString& expected) {
    switch (errors) {
    case 1:
        return QStringLiteral("Oops, you pressed ") + pressed + QStringLiteral(". Try again");
    case 2:
        return QStringLiteral("You pressed ") + pressed + QStringLiteral(". Think first!");
    case 3:
        return QStringLiteral("Try ") + expected;
    case 4:
        return QStringLiteral("Press ") + expected;
    default:
        return QStringLiteral("Hello?...Press ") + expected;
    }
}

void KeyTestRun::begin(const QList<KeyEntry>& entries, const RunOptions& options, qint64 now) {
    m_options = options;
    m_deck.reset(entries);
    m_current = 0;
    m_stopped = false;
    m_running = true;
    m_input.start();
    m_test_start = now;
    ask_next_question(now);
}

void KeyTestRun::ask_next_question(qint64 now) {
    if (m_stopped || m_current > m_options.question_total)
        return;
    if (m_deck.empty()) {
        // Nothing to ask (every question of the test was deleted): the run ends at once.
        m_current = m_options.question_total;
        finish_question(now);
        return;
    }
    ++m_current;
    m_errors = 0;
    m_details.clear();
    const KeyEntry entry = m_deck.draw(m_options.in_order);
    m_question = entry.question;
    m_expected = entry.expected;
    m_question_key = entry.key;
    m_view.show_question(m_current, m_options.question_total, m_question);
    keys::recorder().recorder_set_target(m_expected);
    m_question_start = now;
}

void KeyTestRun::finish_question(qint64 now) {
    m_input.spend_held();
    if (!m_stopped && !m_deck.empty())
        m_view.record_answer(m_current, m_question, results::seconds_text(now - m_question_start),
                             QString::number(m_errors), m_expected, m_details, m_question_key);
    if (m_current < m_options.question_total) {
        ask_next_question(now);
        return;
    }
    m_running = false;
    const qint64 elapsed = m_stopped ? m_options.time_limit_ms : now - m_test_start;
    m_view.run_ended(results::fixed_number(double(elapsed) / 1000.0, 2));
}

bool KeyTestRun::past_limit(qint64 instant) const {
    return m_options.time_limit_ms > 0 && instant - m_test_start >= m_options.time_limit_ms;
}

void KeyTestRun::key(const platform::KeyStroke& stroke) {
    if (!m_running)
        return;
    if (past_limit(stroke.instant_ms)) {
        time_up(stroke.instant_ms);
        return;
    }
    const keys::StrokeResult result = m_input.key(stroke);
    if (result.kind == keys::StrokeResult::Matched)
        finish_question(stroke.instant_ms);
    else if (result.kind == keys::StrokeResult::Completed && result.text == m_expected)
        finish_question(stroke.instant_ms);
    else if (result.kind == keys::StrokeResult::Completed)
        wrong_answer(result.text, stroke.instant_ms);
}

void KeyTestRun::wrong_answer(const QString& text, qint64 now) {
    ++m_errors;
    m_details = m_details.isEmpty() ? text : m_details + QStringLiteral(", ") + text;
    m_view.wrong_answer();
    if (m_options.practice)
        m_view.show_help(practice_help(m_errors, text, m_expected));
    else
        finish_question(now);
}

void KeyTestRun::time_up(qint64 now) {
    if (!m_running)
        return;
    m_stopped = true;
    m_current = m_options.question_total + 1;
    finish_question(now);
}

} // namespace run
