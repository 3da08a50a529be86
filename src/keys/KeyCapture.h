#pragma once

#include "keys/KeyRecorder.h"
#include "platform/KeyFilter.h"

#include <QSet>
#include <QString>

namespace keys {

// What the capture window does with the keys it takes: every key goes through the
// recorder by the callers' protocol, and every completed combination becomes the
// selection. A selection is not trainable when the desktop keeps it, or when a key's
// release arrived without its press (the desktop took the press).
class KeyCapture {
public:
    explicit KeyCapture(KeyRecorder& recorder = keys::recorder()) : m_recorder(recorder) {}

    // The selection of a key without combination.
    static QString no_selection() { return QStringLiteral("Select Keys"); }

    // Starts a capture showing `selection`. The recorder's target still holds the last
    // question of the last test; it is cleared so that combination is recorded too.
    void begin(const QString& selection);
    // True when the stroke completed a combination (the selection changed).
    bool key(const platform::KeyStroke& stroke);

    QString selection() const { return m_selection; }
    bool trainable() const { return m_trainable; }

private:
    bool key_up(const platform::KeyStroke& stroke);

    KeyRecorder& m_recorder;
    QSet<int> m_down;
    QString m_selection;
    bool m_trainable = true;
};

} // namespace keys
