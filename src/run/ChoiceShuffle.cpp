/*
 * Deals the non-empty choices into slots, each step drawing one of the indices still unplaced at
 * random.
 */
#include "run/ChoiceShuffle.h"

#include "platform/RandomSource.h"

#include <QList>

namespace run {

ChoiceSlots shuffle_choices(const QStringList& choices) {
    QList<int> unplaced;
    for (int i = 0; i < choices.size(); ++i)
        if (!choices[i].isEmpty())
            unplaced << i;
    ChoiceSlots placed;
    while (!unplaced.isEmpty()) {
        const int n = unplaced.takeAt(platform::RandomSource::pick(int(unplaced.size())));
        placed.texts << choices[n];
        // Choice1 drawn third sets expected to "3"; an empty choice1 leaves expected empty.
        if (n == 0)
            placed.expected = QString::number(placed.texts.size());
    }
    return placed;
}

} // namespace run
