#pragma once

#include "keys/KeyRecorder.h"
#include "platform/KeyStroke.h"

#include <QSet>
#include <QString>

namespace keys {

// What one key stroke did to the combination being entered.
struct StrokeResult {
    enum Kind {
        Nothing,   // taken into the combination being entered
        Matched,   // the target, at the key-down of its last key
        Completed, // a combination ended at its first key-up
        Spent,     // a repeat or release of a key that has answered already: no one's answer
    };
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
// press is delivered. A key that repeats without this window having seen its press was
// held down before the window took the keyboard (the Enter that closed the instructions)
// and is spent the same way.
//
// The test runners tell it when a question ends, whichever way it ends, so that what is
// still held then answers nothing on the next question.
class CombinationInput {
public:
    explicit CombinationInput(KeyRecorder& recorder = keys::recorder()) : m_recorder(recorder) {}

    StrokeResult key(const platform::KeyStroke& stroke);

    // A run begins: no combination is in progress, whatever was pressed when the last
    // window that took combinations closed, and the recorder starts empty.
    void start();
    // A question ended: the keys held now are spent.
    void spend_held();
    // A question ended at the first key of a combination (any key goes on after a
    // give-up): the whole combination is spent, the keys held now and every key pressed
    // with them until the first key-up, so that Ctrl+F ends one question and leaves no F
    // on the next.
    void use_up_combination();

private:
    StrokeResult press(const platform::KeyStroke& stroke);
    StrokeResult release(const platform::KeyStroke& stroke);

    KeyRecorder& m_recorder;
    QSet<quint32> m_held;      // pressed in the window and not yet released
    QSet<quint32> m_spent;     // held keys whose combination is over
    bool m_using_up = false;   // the combination being pressed is spent to its first key-up
};

} // namespace keys
