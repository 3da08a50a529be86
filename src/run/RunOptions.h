#pragma once

#include "store/KeyQuestion.h"
#include "store/ScenarioQuestion.h"

#include <QList>
#include <QString>

namespace run {

// What the options window hands to a runner.
struct RunOptions {
    QString test_name;
    bool in_order = false;
    int question_total = 0;
    int time_limit_ms = 0;
    bool practice = true;
    bool key_test = true; // else a scenario test
    QString test_text{};  // the stored question set, whole
    // The rows the test's question set selected when the options were taken: custom keys
    // for a key test, scenario questions (with their answering keys) for a scenario test.
    QList<store::KeyQuestion> key_questions{};
    QList<store::ScenarioQuestion> scenario_questions{};
};

// Questions mode asks `times` questions; runs mode asks the whole test `times` times.
int question_total(bool runs_mode, int numtests, int times);
// 0 for no limit; the value times 60000 (minutes) or 1000 (seconds).
int time_limit_ms(int value, bool minutes);
bool time_limit_too_short(int limit_ms);

// The limit value after switching its unit.
int limit_after_unit_switch(int value, bool to_minutes);

} // namespace run
