#pragma once

class QObject;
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
// The key filter alone, for a window that holds the desktop's combinations once it is active.
void take_keys(platform::KeyFilter& keys);
void release_keyboard(platform::KeyFilter& keys);
// Whether a window holds the keyboard now.
bool keyboard_held();
// While a window holds the keyboard, switching to another program gives the desktop's own
// key combinations back, and coming back takes them again; for as long as `context` lives.
void give_back_while_away(QObject* context);

// Alt+F4, the desktop's way to close a window. While a window holds the keyboard the
// window manager never sees it, so the window closes itself on its press, as by its
// close box: a way out of a run, never an answer.
bool closes_window(const platform::KeyStroke& stroke);

} // namespace keys
