#include "run/KeyTestRun.h"

#include "keys/KeyRecorder.h"
#include "results/Numbers.h"
#include "store/TestEncoding.h"

namespace run {

QStringList key_test_entries(const QString& test_text, const QList<KeyQuestion>& rows) {
    QStringList entries;
    if (store::is_filter_test(test_text)) {
        for (const KeyQuestion& q : rows)
            entries << q.displayname + '=' + q.keys;
        return entries;
    }
    for (const QString& key : test_text.split(',')) {
        for (const KeyQuestion& q : rows) {
            if (q.key == key) {
                entries << q.displayname + '=' + q.keys;
                break;
            }
        }
    }
    return entries;
}

std::pair<QString, QString> split_entry(const QString& entry) {
    if (entry.startsWith('='))
        return {QStringLiteral("="), QStringLiteral("=")};
    const int eq = int(entry.indexOf('='));
    return {entry.left(eq), entry.mid(eq + 1)};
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

void KeyTestRun::begin(const QStringList& entries, const RunOptions& options, qint64 now) {
    m_options = options;
    m_deck.reset(entries);
    m_current = 0;
    m_stopped = false;
    m_running = true;
    keys::recorder().recorder_reset();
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
    std::tie(m_question, m_expected) = split_entry(m_deck.draw(m_options.in_order));
    m_view.show_question(m_current, m_options.question_total, m_question);
    keys::recorder().recorder_set_target(m_expected);
    m_question_start = now;
}

void KeyTestRun::finish_question(qint64 now) {
    if (!m_stopped && !m_deck.empty())
        m_view.record_answer(m_current, m_question, results::seconds_text(now - m_question_start),
                             QString::number(m_errors), m_expected, m_details);
    if (m_current < m_options.question_total) {
        ask_next_question(now);
        return;
    }
    m_running = false;
    m_view.run_ended(results::fixed_number(double(now - m_test_start) / 1000.0, 2));
}

void KeyTestRun::key(const platform::KeyStroke& stroke) {
    if (!m_running)
        return;
    keys::KeyRecorder& recorder = keys::recorder();
    if (stroke.press) {
        if (!recorder.recorder_preview(stroke.vk))
            recorder.recorder_key_down(stroke.vk, stroke.modifiers);
        else if (!recorder.recorder_is_active() && !m_stopped)
            finish_question(stroke.instant_ms);
        return;
    }
    key_up(stroke);
}

void KeyTestRun::key_up(const platform::KeyStroke& stroke) {
    keys::KeyRecorder& recorder = keys::recorder();
    if (m_stopped || !(stroke.vk == 44 || recorder.recorder_is_active()))
        return;
    const QString text = recorder.recorder_key_up(stroke.vk);
    recorder.recorder_reset();
    if (text == m_expected) {
        finish_question(stroke.instant_ms);
        return;
    }
    ++m_errors;
    m_details = m_details.isEmpty() ? text : m_details + QStringLiteral(", ") + text;
    m_view.wrong_answer();
    if (m_options.practice)
        m_view.show_help(practice_help(m_errors, text, m_expected));
    else
        finish_question(stroke.instant_ms);
}

void KeyTestRun::time_up(qint64 now) {
    if (!m_running)
        return;
    m_stopped = true;
    m_current = m_options.question_total + 1;
    finish_question(now);
}

} // namespace run
