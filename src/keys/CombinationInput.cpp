/*
 * Sorts each key stroke into a press or a release and tracks the keys held in the window and those
 * already spent. The rest goes to the shared recorder, whose answers become Matched at a key-down
 * or Completed at a key-up. Once either answer comes, the keys still held are spent.
 */
#include "keys/CombinationInput.h"

namespace keys {

namespace {
constexpr int vk_print_screen = 44;
const StrokeResult spent{StrokeResult::Spent, {}};
} // namespace

StrokeResult CombinationInput::key(const platform::KeyStroke& stroke) {
    return stroke.press ? press(stroke) : release(stroke);
}

void CombinationInput::start() {
    m_using_up = false;
    m_recorder.recorder_deactivate();
    m_recorder.recorder_reset();
}

void CombinationInput::spend_held() {
    m_spent.unite(m_held);
}

void CombinationInput::use_up_combination() {
    spend_held();
    m_using_up = true;
    m_recorder.recorder_deactivate();
    m_recorder.recorder_reset();
}

StrokeResult CombinationInput::press(const platform::KeyStroke& stroke) {
    const quint32 id = stroke.key_id;
    if (stroke.auto_repeat && !m_held.contains(id)) {
        m_held.insert(id);
        m_spent.insert(id);
        return spent;
    }
    if (m_spent.contains(id)) {
        if (stroke.auto_repeat)
            return spent;
        m_spent.remove(id); // its release went elsewhere: a fresh press
    }
    m_held.insert(id);
    // While a combination is being used up, every newly pressed key joins it as spent until the
    // first key-up.
    if (m_using_up) {
        m_spent.insert(id);
        return spent;
    }
    // When preview returns false, the key is recorded and the stroke answers nothing; when it
    // returns true and the recorder is not active, the stroke is the match.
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
    if (m_using_up) {
        // The first key-up completes the combination; what is still held stays spent.
        m_using_up = false;
        spend_held();
        m_spent.remove(stroke.key_id);
        return spent;
    }
    if (m_spent.remove(stroke.key_id))
        return spent;
    // A Print Screen release whose press never arrived still reaches the recorder, even when no
    // combination is active.
    const bool unseen_print_screen = stroke.vk == vk_print_screen && !press_seen;
    if (!m_recorder.recorder_is_active() && !unseen_print_screen)
        return {};
    const QString text = m_recorder.recorder_key_up(stroke.vk);
    m_recorder.recorder_reset();
    spend_held();
    return {StrokeResult::Completed, text};
}

} // namespace keys
