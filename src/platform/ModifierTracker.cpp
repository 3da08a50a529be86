/*
 * Keeps a set of physical key ids for each of Shift, Ctrl and Alt: the keys seen pressed and not
 * yet released. A modifier reads held while its set is non-empty.
 */
#include "platform/ModifierTracker.h"

namespace platform {

namespace {
// Stand-in id for a modifier reported held without a key event seen for it.
constexpr quint32 reported_id = 0xFFFFFFFFu;

void sync_one(QSet<quint32>& keys, bool reported) {
    if (!reported)
        keys.clear();
    else if (keys.isEmpty())
        keys.insert(reported_id);
}
} // namespace

void ModifierTracker::key_event(int virtual_key, quint32 key_id, bool press) {
    // 16, 17 and 18 are the Windows codes for Shift, Ctrl and Alt. Any other key leaves the state
    // unchanged.
    QSet<quint32>* keys = virtual_key == 16   ? &m_shift
                          : virtual_key == 17 ? &m_ctrl
                          : virtual_key == 18 ? &m_alt
                                              : nullptr;
    if (!keys)
        return;
    if (press) {
        keys->insert(key_id);
    } else {
        keys->remove(key_id);
        keys->remove(reported_id);
    }
}

HeldModifiers ModifierTracker::held() const {
    return {!m_shift.isEmpty(), !m_alt.isEmpty(), !m_ctrl.isEmpty()};
}

void ModifierTracker::resync(const HeldModifiers& reported) {
    sync_one(m_shift, reported.shift);
    sync_one(m_alt, reported.alt);
    sync_one(m_ctrl, reported.ctrl);
}

void ModifierTracker::clear() {
    m_shift.clear();
    m_ctrl.clear();
    m_alt.clear();
}

} // namespace platform
