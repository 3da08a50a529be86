/*
 * Holds one generator, made on first use from a system-random seed; seed replaces its state.
 */
#include "platform/RandomSource.h"

namespace platform {

QRandomGenerator& RandomSource::generator() {
    static QRandomGenerator g(QRandomGenerator::system()->generate());
    return g;
}

void RandomSource::seed(quint32 value) {
    generator().seed(value);
}

int RandomSource::pick(int count) {
    Q_ASSERT(count > 0);
    // bounded yields each value 0 .. count-1 equally often.
    return int(generator().bounded(quint32(count)));
}

} // namespace platform
