/*
 * Turns the options window's values into run figures: question count, time limit and its unit.
 */
#include "run/RunOptions.h"

namespace run {

int question_total(bool runs_mode, int numtests, int times) {
    return runs_mode ? numtests * times : times;
}

int time_limit_ms(int value, bool minutes) {
    return value == 0 ? 0 : value * (minutes ? 60000 : 1000);
}

bool time_limit_too_short(int limit_ms) {
    return limit_ms != 0 && limit_ms < 10000;
}

// To minutes, values above 120 become 120; to seconds, a 0 (no limit) becomes 30.
int limit_after_unit_switch(int value, bool to_minutes) {
    if (to_minutes)
        return value > 120 ? 120 : value;
    return value == 0 ? 30 : value;
}

} // namespace run
