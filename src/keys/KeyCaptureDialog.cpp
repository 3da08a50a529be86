#include "keys/KeyCaptureDialog.h"

KeyCaptureDialog* frmKeycombo = nullptr;
