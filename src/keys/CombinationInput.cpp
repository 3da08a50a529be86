#include "keys/CombinationInput.h"

namespace keys {

namespace {
constexpr int vk_print_screen = 44;
} // namespace

StrokeResult CombinationInput::key(const platform::KeyStroke& stroke) {
    return stroke.press ? press(stroke) : release(stroke);
}

void CombinationInput::spend_held() {
    m_spent.unite(m_held);
}

StrokeResult CombinationInput::press(const platform::KeyStroke& stroke) {
    if (m_spent.contains(stroke.key_id)) {
        if (stroke.auto_repeat)
            return {};
        m_spent.remove(stroke.key_id); // its release went elsewhere: a fresh press
    }
    m_held.insert(stroke.key_id);
    if (!m_recorder.recorder_preview(stroke.vk)) {
        m_recorder.recorder_key_down(stroke.vk, stroke.modifiers);
        return {};
    }
    if (m_recorder.recorder_is_active())
        return {};
    spend_held();
    return {StrokeResult::Matched, {}};
}

StrokeResult CombinationInput::release(const platform::KeyStroke& stroke) {
    const bool press_seen = m_held.remove(stroke.key_id);
    if (m_spent.remove(stroke.key_id))
        return {};
    const bool unseen_print_screen = stroke.vk == vk_print_screen && !press_seen;
    if (!m_recorder.recorder_is_active() && !unseen_print_screen)
        return {};
    const QString text = m_recorder.recorder_key_up(stroke.vk);
    m_recorder.recorder_reset();
    spend_held();
    return {StrokeResult::Completed, text};
}

} // namespace keys
