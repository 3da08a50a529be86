#include "authoring/ScenarioWizard.h"

ScenarioWizard* frmScenedit = nullptr;
