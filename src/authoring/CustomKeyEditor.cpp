#include "authoring/CustomKeyEditor.h"

CustomKeyEditor* frmKeyedit = nullptr;
