#include "run/ScenarioTestWindow.h"
