/*
 * Defines the global frmTest pointer, which starts out null.
 */
#include "run/UTest.h"

TfrmTest* frmTest = nullptr;
