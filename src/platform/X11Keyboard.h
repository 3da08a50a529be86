#pragma once

namespace platform {

// Asks the X server to send a held key as repeated presses without releases (XKB
// detectable auto-repeat), for this program's connection only. Done once; later calls
// return the first answer. False off X or when the server does not support it.
bool use_detectable_auto_repeat();

} // namespace platform
