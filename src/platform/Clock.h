#pragma once

#include <QtGlobal>
#include <functional>

namespace platform {

// Monotonic time in whole milliseconds. Answer times are differences of two readings,
// so the wall clock (which may jump) is never used. Tests replace the source.
class Clock {
public:
    static qint64 now_ms();
    static void set_source(std::function<qint64()> source);
    static void reset_source();

    // The instant of a key event. Where the platform stamps events on the same monotonic
    // clock (32-bit milliseconds, as X does), the event's own stamp is the instant, so a
    // busy GUI thread never lengthens a measured time; otherwise the instant is now.
    static qint64 event_instant_ms(quint64 event_timestamp, qint64 now);
};

} // namespace platform
