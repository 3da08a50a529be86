/*
 * Defines the global frmKeycombo pointer, which stays null until something assigns it.
 */
#include "keys/UKeycombo.h"

TfrmKeycombo* frmKeycombo = nullptr;
