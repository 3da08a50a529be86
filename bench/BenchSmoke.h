#pragma once

#include <QtGlobal>

// The suite runs every benchmark once with BREVIK_BENCH_SMOKE set, on a few iterations and
// small data, so that a benchmark that no longer builds, hangs or crashes fails the
// suite; its figures then mean nothing.
inline bool bench_smoke() {
    return qEnvironmentVariableIsSet("BREVIK_BENCH_SMOKE");
}

// A full-size figure, or the small one of a smoke run.
inline int bench_size(int full, int smoke) {
    return bench_smoke() ? smoke : full;
}
