#pragma once

#include "store/QuestionRow.h"

namespace authoring {

// The lists and editors speak of questions in the catalogue's own terms.
using store::ListMode;
using store::QuestionRow;

} // namespace authoring
