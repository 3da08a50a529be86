#include "keys/KeyCaptureDialog.h"
