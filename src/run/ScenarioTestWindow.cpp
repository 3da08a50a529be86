#include "run/ScenarioTestWindow.h"

ScenarioTestWindow* frmTestscen = nullptr;
