/*
 * A single-shot precise timer that keeps an absolute deadline on Clock. Each timeout re-arms for
 * whatever remains until Clock reaches the deadline, and only then emits expired().
 */
#include "platform/LimitTimer.h"

#include "platform/Clock.h"

#include <algorithm>
#include <limits>

namespace platform {

LimitTimer::LimitTimer(QObject* parent) : QTimer(parent) {
    setSingleShot(true);
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &LimitTimer::check);
}

void LimitTimer::start_limit(qint64 start_ms, int limit_ms) {
    m_deadline = start_ms + limit_ms;
    arm(Clock::now_ms());
}

void LimitTimer::arm(qint64 now) {
    // A past deadline gives 0, so the timer fires at once. The cap keeps the value within QTimer's
    // int.
    const qint64 rest = std::clamp<qint64>(m_deadline - now, 0, std::numeric_limits<int>::max());
    start(int(rest));
}

void LimitTimer::check() {
    const qint64 now = Clock::now_ms();
    if (now < m_deadline) {
        arm(now);
        return;
    }
    emit expired();
}

} // namespace platform
