#pragma once

#include <QRandomGenerator>

namespace platform {

// One generator for every random pick, seeded once at start-up; tests fix the seed.
class RandomSource {
public:
    static void seed(quint32 value);
    // A uniform position in 0 .. count-1; count must be positive.
    static int pick(int count);

private:
    static QRandomGenerator& generator();
};

} // namespace platform
