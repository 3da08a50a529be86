/*
 * Defines the global frmTestoptions pointer, which starts out null.
 */
#include "run/UTestopt.h"

TfrmTestoptions* frmTestoptions = nullptr;
