#pragma once

#include <QString>

namespace platform {

// A notice file to show, with its window caption and heading line. The box to stop
// showing it is offered for notices the user may dismiss for good.
struct Notice {
    QString file;
    QString caption;
    QString heading;
    bool offer_checkbox = false;
    // A line about this session shown above the file's text, or empty.
    QString note = {};
};

} // namespace platform
