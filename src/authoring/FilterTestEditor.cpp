#include "authoring/FilterTestEditor.h"

FilterTestEditor* frmTestfilter = nullptr;
