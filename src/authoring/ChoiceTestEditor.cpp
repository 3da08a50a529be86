#include "authoring/ChoiceTestEditor.h"

ChoiceTestEditor* frmTestedit = nullptr;
