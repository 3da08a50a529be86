#include "authoring/ScenarioWizard.h"
