/*
 * Global pointer to the Filter Test Editor window; starts null.
 */
#include "authoring/UTestf.h"

TfrmTestfilter* frmTestfilter = nullptr;
