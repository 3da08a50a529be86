#pragma once

class QWidget;

namespace platform {
class KeyFilter;
struct KeyStroke;
} // namespace platform

// A window that takes combinations holds the keyboard: its key filter sees every key
// first, the desktop's own combinations are held, and the program-wide flag tells the
// focus handlers to give them back while another program has the focus.
namespace keys {

void take_keyboard(platform::KeyFilter& keys, QWidget* window);
void release_keyboard(platform::KeyFilter& keys);

// Alt+F4, the desktop's way to close a window. While a window holds the keyboard the
// window manager never sees it, so the window closes itself on its press, as by its
// close box: a way out of a run, never an answer.
bool closes_window(const platform::KeyStroke& stroke);

} // namespace keys
