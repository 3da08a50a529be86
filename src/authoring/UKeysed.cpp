/*
 * Global pointer to the Custom Key window; starts null.
 */
#include "authoring/UKeysed.h"

TfrmKeyedit* frmKeyedit = nullptr;
