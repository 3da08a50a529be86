/*
 * Defines the global report window pointer, null until something assigns a window.
 */
#include "results/Unit4.h"

TfrmReport* frmReport = nullptr;
