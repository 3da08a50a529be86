#pragma once

#include <QTimer>

namespace platform {

// A one-shot time limit measured on Clock, the clock answers are timed on. Qt's default
// timers may fire early (coarse ones round to whole seconds from 20 s on); this one runs
// on a precise timer and, should it still fire before the clock reaches the limit, waits
// out the rest before it announces the end.
class LimitTimer : public QTimer {
    Q_OBJECT
public:
    explicit LimitTimer(QObject* parent = nullptr);

    // The limit ends `limit_ms` after `start_ms` (a Clock reading).
    void start_limit(qint64 start_ms, int limit_ms);
    qint64 deadline_ms() const { return m_deadline; }

signals:
    void expired();

private:
    void check();
    void arm(qint64 now);

    qint64 m_deadline = 0;
};

} // namespace platform
