#include "authoring/QuestionListWindow.h"
