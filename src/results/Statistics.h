#pragma once

#include "results/ResultSheet.h"

#include <QLocale>
#include <QString>

namespace results {

// The results window's value boxes, as texts.
struct Statistics {
    QString answered, errors, most, correct, total, worst, best, average, per_minute, rating;
};

Statistics compute_statistics(const ResultSheet& sheet, const QLocale& locale);

// "Practice run in "Random" order"
QString run_options_text(const QString& mode_text, bool in_order);

} // namespace results
