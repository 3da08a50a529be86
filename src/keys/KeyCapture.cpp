#include "keys/KeyCapture.h"

#include "keys/DesktopKeys.h"

namespace keys {

namespace {
constexpr int vk_shift = 16, vk_ctrl = 17, vk_alt = 18, vk_print_screen = 44;

bool is_modifier(int vk) {
    return vk == vk_shift || vk == vk_ctrl || vk == vk_alt;
}
} // namespace

void KeyCapture::begin(const QString& selection) {
    m_recorder.recorder_set_target(QString());
    m_recorder.recorder_deactivate();
    m_recorder.recorder_reset();
    m_down.clear();
    m_selection = selection;
    m_trainable = !desktop_keeps(selection);
}

bool KeyCapture::key(const platform::KeyStroke& stroke) {
    bool press_seen = true;
    if (stroke.press)
        m_down.insert(stroke.vk);
    else
        press_seen = m_down.remove(stroke.vk);
    const StrokeResult result = m_input.key(stroke);
    if (result.kind != StrokeResult::Completed)
        return false;
    // Print Screen is expected to come as a release only; modifiers held when the window
    // opened were pressed before it had the keyboard.
    const bool unpaired = !press_seen && !is_modifier(stroke.vk) && stroke.vk != vk_print_screen;
    m_selection = result.text;
    m_trainable = !unpaired && !desktop_keeps(m_selection);
    return true;
}

} // namespace keys
