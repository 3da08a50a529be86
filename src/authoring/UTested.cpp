/*
 * Global pointer to the Test Editor window; starts null.
 */
#include "authoring/UTested.h"

TfrmTestedit* frmTestedit = nullptr;
