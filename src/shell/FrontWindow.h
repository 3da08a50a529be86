#pragma once

class QWidget;

namespace shell {

// The window a user means by "the program": an open modal box first, then the main
// window, else whichever working window has taken its place.
QWidget* window_to_front(QWidget* main_window);

// Shows the window restored, above the others and active, as far as the desktop allows.
void bring_to_front(QWidget* window);

} // namespace shell
