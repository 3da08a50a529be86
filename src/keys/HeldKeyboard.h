#pragma once

class QWidget;

namespace platform {
class KeyFilter;
}

// A window that takes combinations holds the keyboard: its key filter sees every key
// first, the desktop's own combinations are held, and the program-wide flag tells the
// focus handlers to give them back while another program has the focus.
namespace keys {

void take_keyboard(platform::KeyFilter& keys, QWidget* window);
void release_keyboard(platform::KeyFilter& keys);

} // namespace keys
