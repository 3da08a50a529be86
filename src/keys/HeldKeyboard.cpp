#include "keys/HeldKeyboard.h"

#include "platform/KeyFilter.h"
#include "platform/SystemKeys.h"
#include "store/ProgramValues.h"

namespace keys {

namespace {
constexpr int vk_f4 = 115;
} // namespace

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

bool closes_window(const platform::KeyStroke& stroke) {
    const platform::HeldModifiers& held = stroke.modifiers;
    return stroke.press && !stroke.auto_repeat && stroke.vk == vk_f4 && held.alt && !held.ctrl &&
           !held.shift;
}

} // namespace keys
