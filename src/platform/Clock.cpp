#include "platform/Clock.h"

#include <chrono>

namespace platform {

namespace {
std::function<qint64()>& source() {
    static std::function<qint64()> s;
    return s;
}

// A stamp older than this is not taken to be on our clock.
constexpr quint32 max_event_age_ms = 10000;
} // namespace

qint64 Clock::now_ms() {
    if (source())
        return source()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::set_source(std::function<qint64()> s) {
    source() = std::move(s);
}

void Clock::reset_source() {
    source() = nullptr;
}

qint64 Clock::event_instant_ms(quint64 event_timestamp, qint64 now) {
    if (event_timestamp == 0)
        return now;
    const quint32 age = quint32(quint64(now)) - quint32(event_timestamp);
    return age <= max_event_age_ms ? now - age : now;
}

} // namespace platform
