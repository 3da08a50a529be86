#pragma once

#include "desk/DeskConfusion.h"
#include "desk/DeskFigures.h"
#include "desk/DeskMarks.h"
#include "desk/DeskSchema.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace desk {

// Everything the desk view shows, read together.
struct DeskReading {
    platform::Result result;      // why nothing was read
    platform::Result mark_result; // why the pass mark given was not set
    QList<DeskCell> cells;
    QList<PassMark> marks;
};

// Reads the desk `access` reaches on a connection of its own, so any thread may call it;
// sets `mark` first when given, reading the desk whether or not that was allowed. Gives up with
// nothing as soon as `stopped` says so.
DeskReading read_desk_view(const DeskAccess& access, const DeskQuery& query,
                           const std::optional<PassMark>& mark,
                           const std::function<bool()>& stopped);

// The confusions go through every wrong answer of the period, which takes the desk far
// longer than the figures: they are read on their own, after the figures are shown.
struct ConfusionReading {
    platform::Result result;
    QList<Confusion> confusions;
};
ConfusionReading read_desk_view_confusions(const DeskAccess& access, const DeskQuery& query,
                                           const std::function<bool()>& stopped);

// One trader's runs of a group as a history of its own, for the progress window.
struct TraderHistory {
    QString file;
    QString login;
    QString display_name;
    QString group;
    int test_key = 0;
};

// Writes the runs and answers of trader `login` in `group` that the desk holds into a new
// history `file` (which must not exist), through the history's own writer. Like
// read_desk_view, on a connection of its own.
platform::Result copy_trader_history(const DeskAccess& access, const QString& login,
                                     const QString& group, const QString& file,
                                     const std::function<bool()>& stopped);

} // namespace desk
