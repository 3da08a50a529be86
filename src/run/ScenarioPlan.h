#pragma once

#include "run/ScenarioQuestion.h"

#include <QList>

namespace run {

// The questions a scenario run asks, in the order of its question list, and what was
// left out because it cannot be asked.
struct ScenarioPlan {
    QList<ScenarioQuestion> questions;
    int without_custom_key = 0; // key answer whose custom key is gone
    int too_few_choices = 0;    // multiple choice with fewer than three choices or no best one

    int skipped() const { return without_custom_key + too_few_choices; }
};

enum class Unaskable { No, CustomKeyGone, TooFewChoices };

// Why a question cannot be asked. A multiple-choice question needs its best choice and
// at least two others; a key answer needs the custom key it names.
Unaskable unaskable(const ScenarioQuestion& question);

// The question list of a run: every row of a filter test in row order, or the keys of a
// choice test in list order (a key without a row is left out, a repeated key asked
// twice). Questions that cannot be asked are dropped before the run, so no question
// number is spent on them; each is counted once however often the list names it.
ScenarioPlan plan_scenario_run(const QString& test_text, const QList<ScenarioQuestion>& rows);

// What the user is told once before a run that left questions out.
QString skipped_message(const ScenarioPlan& plan);

// The length of the longest situation text, which decides its type size.
int longest_scenario(const QList<ScenarioQuestion>& rows);

} // namespace run
