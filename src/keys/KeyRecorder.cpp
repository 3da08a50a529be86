/*
 * Turns key events into combination text through one shared recorder. Modifiers held at a key-down
 * form the prefix, and other named keys build a '+'-joined sequence. Preview ends the recording
 * early when prefix plus sequence equals the target; otherwise the key-up joins the two and
 * returns them.
 */
#include "keys/KeyRecorder.h"

namespace keys {

namespace {
constexpr int vk_shift = 16, vk_ctrl = 17, vk_alt = 18, vk_lwin = 91, vk_rwin = 92;
} // namespace

// A function-local static, made on first use and shared by every caller.
KeyRecorder& recorder() {
    static KeyRecorder instance;
    return instance;
}

void KeyRecorder::append_to_sequence(const QString& name) {
    if (name.isEmpty())
        return;
    m_sequence = m_sequence.isEmpty() ? name : m_sequence + '+' + name;
}

bool KeyRecorder::recorder_preview(int code) {
    m_active = true;
    // Returning false sends Shift, Ctrl and Alt on to recorder_key_down.
    if (code == vk_shift || code == vk_ctrl || code == vk_alt)
        return false;
    // A Windows key enters a combination only at its key-up.
    if (code == vk_lwin || code == vk_rwin)
        return true;
    const QString name = key_name(code);
    if (name == m_last_key)
        return true; // auto-repeat
    m_last_key = name;
    append_to_sequence(name);
    // With prefix "Ctrl" and the keys A then O, the candidate is "Ctrl+A+O". A match clears all
    // text, so the key-up that follows returns an empty string.
    const QString candidate = m_prefix.isEmpty() ? m_sequence : m_prefix + '+' + m_sequence;
    if (candidate == m_target) {
        m_active = false;
        recorder_reset();
    }
    return true;
}

void KeyRecorder::recorder_key_down(int code, const modifier_set& modifiers) {
    m_active = true;
    m_prefix = modifier_prefix(modifiers);
    const QString name = key_name(code);
    if (name != m_last_key) {
        m_last_key = name;
        append_to_sequence(name);
    }
}

QString KeyRecorder::recorder_key_up(int code) {
    m_active = false;
    const QString name = key_name(code);
    // Adds a key seen only at its key-up, such as a Windows key that preview held back.
    if (!name.isEmpty() && !m_sequence.contains(name))
        append_to_sequence(name);
    // Prefix "Ctrl+Alt" with sequence "F12" gives "Ctrl+Alt+F12". An empty prefix gives the
    // sequence alone.
    if (m_prefix.isEmpty())
        m_prefix = m_sequence;
    else if (!m_sequence.isEmpty())
        m_prefix += '+' + m_sequence;
    return m_prefix;
}

// Leaves the target and the active flag as they are.
void KeyRecorder::recorder_reset() {
    m_prefix.clear();
    m_sequence.clear();
    m_last_key.clear();
}

} // namespace keys
