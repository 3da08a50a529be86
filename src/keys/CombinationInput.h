#pragma once

#include "keys/KeyRecorder.h"
#include "platform/KeyStroke.h"

#include <QSet>
#include <QString>

namespace keys {

// What one key stroke did to the combination being entered.
struct StrokeResult {
    enum Kind { Nothing, Matched, Completed };
    Kind kind = Nothing;
    QString text; // Completed: the combination entered
};

// Feeds the key strokes of the window that has the keyboard to the recorder under the
// callers' protocol, for every window that takes combinations.
//
// Keys that have answered do not answer again: once a combination is matched at a
// key-down or completed at a key-up, the keys still held are spent, and their repeats
// and releases are ignored. Without this a held key would start a new combination and
// its release would be judged against the next question; Print Screen, whose release is
// let through for systems that deliver no press for it, would answer twice where its
// press is delivered.
class CombinationInput {
public:
    explicit CombinationInput(KeyRecorder& recorder = keys::recorder()) : m_recorder(recorder) {}

    StrokeResult key(const platform::KeyStroke& stroke);

private:
    StrokeResult press(const platform::KeyStroke& stroke);
    StrokeResult release(const platform::KeyStroke& stroke);
    void spend_held();

    KeyRecorder& m_recorder;
    QSet<quint32> m_held;  // pressed in the window and not yet released
    QSet<quint32> m_spent; // held keys whose combination is over
};

} // namespace keys
