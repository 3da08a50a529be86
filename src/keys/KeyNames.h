#pragma once

#include "platform/VirtualKeys.h"

#include <QString>

namespace keys {

using modifier_set = platform::HeldModifiers;

// The name of a key by its Windows virtual-key code: the text users see and the group
// databases store, letter for letter. Empty for Shift, Ctrl, Alt and unnamed codes.
QString key_name(int code);

// "Ctrl", "Alt+Shift", "Ctrl+Alt+Shift" ...: always in the order Ctrl, Alt, Shift.
QString modifier_prefix(const modifier_set& held);

} // namespace keys
