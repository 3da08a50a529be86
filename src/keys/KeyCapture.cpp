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
    if (!stroke.press)
        return key_up(stroke);
    m_down.insert(stroke.vk);
    if (!m_recorder.recorder_preview(stroke.vk))
        m_recorder.recorder_key_down(stroke.vk, stroke.modifiers);
    return false;
}

bool KeyCapture::key_up(const platform::KeyStroke& stroke) {
    // Print Screen is expected to come as a release only; modifiers held when the window
    // opened were pressed before it had the keyboard.
    const bool press_seen = m_down.remove(stroke.vk);
    const bool unpaired = !press_seen && !is_modifier(stroke.vk) && stroke.vk != vk_print_screen;
    if (!m_recorder.recorder_is_active() && stroke.vk != vk_print_screen)
        return false;
    m_selection = m_recorder.recorder_key_up(stroke.vk);
    m_recorder.recorder_reset();
    m_trainable = !unpaired && !desktop_keeps(m_selection);
    return true;
}

} // namespace keys
