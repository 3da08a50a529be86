/*
 * Builds the entries of a key test and drives one run of it. The run core owns timing, input and
 * the result sheet, the deck supplies questions and the view shows them. Each stroke passes
 * through the core. A matching or correct completed combination records the answer, then asks the
 * next question or ends the run. A wrong completion counts an error, then either shows practice
 * help or records the answer.
 */
#include "run/KeyTestRun.h"

#include "keys/KeyRecorder.h"
#include "store/TestEncoding.h"

namespace run {

QList<KeyEntry> key_test_entries(const QString& test_text, const QList<KeyQuestion>& rows) {
    const auto entry = [](const KeyQuestion& q) {
        // QString::toInt gives 0 for key text that is not a number.
        return KeyEntry{q.displayname, q.keys, q.key.toInt()};
    };
    QList<KeyEntry> entries;
    if (store::is_filter_test(test_text)) {
        for (const KeyQuestion& q : rows)
            entries << entry(q);
        return entries;
    }
    // In a choice test, test_text lists keys separated by commas, and each key takes its first
    // matching row.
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
    // For example, a third wrong answer shows "Try " and the expected combination, and every count
    // past four repeats the last message.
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

void KeyTestRun::prepare(const QList<KeyEntry>& entries, const RunOptions& options) {
    m_core.prepare(results::TestKind::Key, options);
    m_deck.reset(entries);
}

void KeyTestRun::start(qint64 now) {
    m_core.start(now);
    // Nothing to ask (every question of the test was deleted): the run ends at once.
    if (m_deck.empty())
        m_core.finish(now);
    else
        ask_next_question(now);
}

void KeyTestRun::ask_next_question(qint64 now) {
    const int number = m_core.next_question();
    // The deck refills itself when a pass is used up, so it keeps supplying entries for as long as
    // the core asks for more.
    const KeyEntry entry = m_deck.draw(m_core.options().in_order);
    m_question = entry.question;
    m_expected = entry.expected;
    m_question_key = entry.key;
    m_view.show_question(number, m_core.options().question_total, m_question);
    keys::recorder().recorder_set_target(m_expected);
    m_question_start = now;
}

void KeyTestRun::finish_question(qint64 now) {
    // The time runs from when the question was shown to the instant of the answering stroke; the
    // errors and details come from the core.
    m_core.answered(m_question, now - m_question_start, m_expected, m_question_key);
    if (m_core.more_to_ask())
        ask_next_question(now);
    else
        m_core.finish(now);
}

void KeyTestRun::key(const platform::KeyStroke& stroke) {
    const std::optional<keys::StrokeResult> result = m_core.key(stroke);
    if (!result)
        return;
    if (result->kind == keys::StrokeResult::Matched)
        finish_question(stroke.instant_ms);
    else if (result->kind == keys::StrokeResult::Completed && result->text == m_expected)
        finish_question(stroke.instant_ms);
    else if (result->kind == keys::StrokeResult::Completed)
        wrong_answer(result->text, stroke.instant_ms);
}

void KeyTestRun::wrong_answer(const QString& text, qint64 now) {
    const int errors = m_core.wrong_answer(text);
    // In practice the question stays open, so errors keep rising until the right combination
    // comes; a test records the question at once.
    if (m_core.options().practice)
        m_view.show_help(practice_help(errors, text, m_expected));
    else
        finish_question(now);
}

} // namespace run
