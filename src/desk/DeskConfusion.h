#pragma once

#include "desk/DeskFigures.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

namespace desk {

// A combination pressed instead of the one a key question asked for, summed over the
// traders of a desk: the pairs a key map makes easy to confuse.
struct Confusion {
    QString expected;
    QString pressed;
    int count = 0;   // times it was pressed instead
    int traders = 0; // how many traders pressed it
    bool operator==(const Confusion&) const = default;
};

// Every such pair in the key runs the query selects, the most frequent first (then by
// expected and pressed combination). An answer's error details list each wrong
// combination it was given, joined by ", " as the runners join them.
platform::Result read_desk_confusions(const QString& connection, const DeskQuery& query,
                                      QList<Confusion>& confusions);

} // namespace desk
