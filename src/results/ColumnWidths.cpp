/*
 * Caps a grid's column widths at one shared width when their sum would leave the stretching last
 * column less than `last_min`.
 */
#include "results/ColumnWidths.h"

#include <algorithm>
#include <numeric>

namespace results {

namespace {
// The largest width such that every column cut to it fits into `budget` together.
int common_cap(QList<int> widths, int budget) {
    std::sort(widths.begin(), widths.end());
    int used = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const int rest = int(widths.size()) - i;
        // Widths are sorted ascending, so with {10, 50, 80} and budget 100: 10 fits at i=0; at
        // i=1, 10 + 50*2 > 100, so the cap is (100-10)/2 = 45.
        if (used + widths[i] * rest > budget)
            return std::max(0, (budget - used) / rest);
        used += widths[i];
    }
    return widths.isEmpty() ? 0 : widths.last();
}
} // namespace

QList<int> fit_column_widths(const QList<int>& wanted, int available, int last_min) {
    const int budget = std::max(0, available - last_min);
    if (std::accumulate(wanted.begin(), wanted.end(), 0) <= budget)
        return wanted;
    const int cap = common_cap(wanted, budget);
    QList<int> widths;
    for (int w : wanted)
        widths << std::min(w, cap);
    return widths;
}

} // namespace results
