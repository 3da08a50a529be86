#pragma once

#include <QObject>

class QMenu;
class QWidget;

namespace platform {

// What every window of the program keeps to, whoever made it, enforced by one filter on
// the application:
// - it opens within the free area of its screen, as far as its minimum size allows;
// - a modal window is never left minimised: the windows it blocks would ignore every
//   input with nothing on the screen to answer. Minimised (alone or with its owner), it
//   comes straight back;
// - a pop-up menu opened from the keyboard starts with its first item active, so Enter
//   chooses it and the arrows move from it, as desktop menus do.
class WindowRules : public QObject {
public:
    // Once per application; later calls do nothing.
    static void install();

    // The first rule, for one window about to be shown.
    static void fit_to_screen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    void shown(QWidget* window);
    static void activate_first_item(QMenu* menu);
    static void restore(QWidget* window);

    bool m_keyboard_last = false; // the last input came from the keyboard, not the mouse
};

} // namespace platform
