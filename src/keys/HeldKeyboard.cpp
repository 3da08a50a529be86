#include "keys/HeldKeyboard.h"

#include "platform/KeyFilter.h"
#include "platform/SystemKeys.h"
#include "store/ProgramValues.h"

namespace keys {

void take_keyboard(platform::KeyFilter& keys, QWidget* window) {
    keys.attach();
    platform::SystemKeys::off(window);
    app::keyboard_captured = true;
}

void release_keyboard(platform::KeyFilter& keys) {
    keys.detach();
    platform::SystemKeys::on();
    app::keyboard_captured = false;
}

} // namespace keys
