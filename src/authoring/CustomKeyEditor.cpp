#include "authoring/CustomKeyEditor.h"
