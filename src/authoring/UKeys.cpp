/*
 * Global pointer to the Custom Key Questions window; starts null.
 */
#include "authoring/UKeys.h"

TfrmKeys* frmKeys = nullptr;
