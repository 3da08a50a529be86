/*
 * Global pointer to the Scenario Question window; starts null.
 */
#include "authoring/UScened.h"

TfrmScenedit* frmScenedit = nullptr;
