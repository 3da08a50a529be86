#include "authoring/FilterTestEditor.h"
