#pragma once

#include "store/ScenarioQuestion.h"

namespace run {

// The runner asks the rows as the catalogue reads them.
using store::ScenarioQuestion;

} // namespace run
