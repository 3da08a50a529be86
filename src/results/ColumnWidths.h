#pragma once

#include <QList>

namespace results {

// Widths for the columns of a grid whose last column stretches over what is left: each
// column gets the width its content wants, and when together they leave the last column
// less than `last_min`, the widest are cut to one common width until they fit, so
// narrow columns (times, counts) are never cut for a long text.
QList<int> fit_column_widths(const QList<int>& wanted, int available, int last_min);

} // namespace results
