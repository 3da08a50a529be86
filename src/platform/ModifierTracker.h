#pragma once

#include "platform/VirtualKeys.h"

#include <QSet>

namespace platform {

// Which of Shift, Ctrl and Alt are held, from the presses and releases of the modifier
// keys themselves. Each physical key counts on its own (by scan code, or by Qt key where
// there is none), so releasing one Shift while the other is held keeps Shift held;
// Qt's own modifier flags get such cases wrong.
class ModifierTracker {
public:
    // Feed every key event; `key_id` tells physical keys apart.
    void key_event(int virtual_key, quint32 key_id, bool press);
    HeldModifiers held() const;
    // Brings the state in line with what the system reports, for when keys went up or
    // down while another window had the keyboard.
    void resync(const HeldModifiers& reported);
    void clear();

private:
    QSet<quint32> m_shift, m_ctrl, m_alt;
};

} // namespace platform
