#include "authoring/QuestionListWindow.h"

QuestionListWindow* frmKeys = nullptr;
