#pragma once

#include <QString>
#include <QStringList>

namespace run {

// The choices of a multiple-choice question as the screen shows them.
struct ChoiceSlots {
    QStringList texts; // slot 1 onward; as many slots as the question has choices
    QString expected;  // the number of the slot holding choice1, "1" to "5"
};

// Places the non-empty choices into screen slots at random, every arrangement equally
// likely, with the one random source of the program.
ChoiceSlots shuffle_choices(const QStringList& choices);

} // namespace run
