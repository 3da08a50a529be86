#pragma once

#include "keys/KeyNames.h"

#include <QString>

namespace keys {

// Turns the key events of the window that has the keyboard into combination text
// ("Ctrl+Alt+F12", "Ctrl+A+O"): recognises the expected combination (the target) at the
// key-down of its last key, and returns any other combination at the first key-up.
//
// Callers' protocol: every key-down goes to recorder_preview first; only Shift, Ctrl and
// Alt (not consumed there) go on to recorder_key_down; a key-up goes to recorder_key_up
// when the recorder is active or the key is Print Screen, followed by recorder_reset.
class KeyRecorder {
public:
    bool recorder_preview(int code);
    void recorder_key_down(int code, const modifier_set& modifiers);
    QString recorder_key_up(int code);
    void recorder_reset();
    void recorder_deactivate() { m_active = false; }
    bool recorder_is_active() const { return m_active; }
    void recorder_set_target(const QString& target) { m_target = target; }

    QString target() const { return m_target; }

private:
    void append_to_sequence(const QString& name);

    bool m_active = false;
    QString m_prefix;
    QString m_sequence;
    QString m_last_key;
    QString m_target;
};

// The one recorder shared by the capture window and both test runners.
KeyRecorder& recorder();

} // namespace keys
