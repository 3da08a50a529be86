#pragma once

#include "platform/Notice.h"

#include <QString>
#include <optional>

class QWidget;

namespace run {

// The instructions notice of a run, when its file lies in the program folder; without
// the file the plain "Start Test" box is shown at once and there is no notice to show.
// Either way the user learns whether the desktop's own shortcuts stay active.
std::optional<platform::Notice> run_instructions(QWidget* runner, const QString& program_folder,
                                                 const QString& file_name, const QString& caption,
                                                 const QString& heading);

} // namespace run
