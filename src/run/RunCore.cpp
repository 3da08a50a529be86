/*
 * Carries what every run shares: the options, the question number, the error count and details of
 * the current question, the result sheet, the combination input and a limit timer. Calls go
 * prepare, then start, then for each question next_question, any wrong_answer calls and answered.
 * finish, time_up or stop end the run. Only finish and time_up report the sheet to the view, and
 * only while running, so each start reports at most once.
 */
#include "run/RunCore.h"

#include "platform/Clock.h"
#include "platform/LimitTimer.h"
#include "results/Statistics.h"

namespace run {

RunCore::RunCore(RunView& view, QObject* timer_owner) : m_view(view) {
    m_timer = new platform::LimitTimer(timer_owner);
    // Without an owner the core deletes the timer itself; with one, the owner does.
    if (!timer_owner)
        m_own_timer.reset(m_timer);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    QObject::connect(m_timer, &platform::LimitTimer::expired, m_timer,
                     [this] { time_up(platform::Clock::now_ms()); });
}

RunCore::~RunCore() {
    m_timer->stop();
}

void RunCore::prepare(results::TestKind kind, const RunOptions& options) {
    m_options = options;
    m_number = 0;
    m_running = false;
    m_sheet = results::ResultSheet();
    m_sheet.sheet_begin_run(kind == results::TestKind::Key
                                ? results::ResultSheet::key_test_title(options.test_name)
                                : results::ResultSheet::scenario_test_title(options.test_name),
                            kind);
    m_sheet.sheet_set_question_count(options.question_total);
    m_sheet.sheet_set_run(options.test_name,
                          results::run_options_text(options.practice ? QStringLiteral("Practice")
                                                                     : QStringLiteral("Test"),
                                                    options.in_order));
}

void RunCore::start(qint64 now) {
    m_input.start();
    m_start = now;
    m_running = true;
    // A limit shorter than a tenth of a second is no limit the options allow.
    if (m_options.time_limit_ms > 100)
        m_timer->start_limit(now, m_options.time_limit_ms);
}

bool RunCore::past_limit(qint64 instant) const {
    // For example, with a limit of 60000 ms and a start at 1000, a stroke at 61000 is past the
    // limit and ends the run instead of being counted.
    return m_options.time_limit_ms > 0 && instant - m_start >= m_options.time_limit_ms;
}

std::optional<keys::StrokeResult> RunCore::key(const platform::KeyStroke& stroke) {
    if (!m_running)
        return std::nullopt;
    if (past_limit(stroke.instant_ms)) {
        time_up(stroke.instant_ms);
        return std::nullopt;
    }
    return m_input.key(stroke);
}

int RunCore::next_question() {
    m_errors = 0;
    m_details.clear();
    return ++m_number;
}

int RunCore::wrong_answer(const QString& text) {
    // Details collect every wrong text of the question, for example "a, b" after two wrong
    // answers.
    m_details = m_details.isEmpty() ? text : m_details + QStringLiteral(", ") + text;
    m_view.wrong_answer();
    return ++m_errors;
}

// The keys held when the answer came are spent already: the combination input spends
// them whenever a combination ends, whichever way.
void RunCore::answered(const QString& question, qint64 time_ms, const QString& best_choice,
                       int question_key) {
    m_sheet.sheet_add_answer(m_number,
                             {question, time_ms, m_errors, best_choice, m_details, question_key});
}

void RunCore::finish(qint64 now) {
    if (m_running)
        end(now - m_start);
}

void RunCore::time_up(qint64 now) {
    if (m_running)
        end(m_options.time_limit_ms > 0 ? m_options.time_limit_ms : now - m_start);
}

void RunCore::end(qint64 elapsed_ms) {
    m_input.spend_held();
    m_running = false;
    m_timer->stop();
    m_sheet.sheet_set_elapsed(elapsed_ms);
    m_view.run_ended(m_sheet);
}

void RunCore::stop() {
    // Unlike end, stop leaves the sheet without an elapsed time and tells the view nothing.
    m_running = false;
    m_timer->stop();
}

} // namespace run
