#include "authoring/ChoiceTestEditor.h"
