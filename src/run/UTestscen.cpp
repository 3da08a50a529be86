/*
 * Defines the global frmTestscen pointer, which starts out null.
 */
#include "run/UTestscen.h"

TfrmTestscen* frmTestscen = nullptr;
