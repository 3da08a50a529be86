/*
 * Finds a run's instructions file in the program folder and returns a notice for the window to
 * show, or shows the plain start box at once when the file is absent; both carry the platform's
 * note on desktop shortcuts.
 */
#include "run/RunInstructions.h"

#include "platform/Dialogs.h"
#include "platform/DisplayPlatform.h"
#include "platform/Paths.h"

#include <QFile>
#include <QGuiApplication>

namespace run {

std::optional<platform::Notice> run_instructions(QWidget* runner, const QString& program_folder,
                                                 const QString& file_name, const QString& caption,
                                                 const QString& heading) {
    const QString file = platform::resolve_path(program_folder, file_name);
    const QString note = platform::desktop_shortcuts_note(QGuiApplication::platformName());
    if (QFile::exists(file))
        return platform::Notice{file, caption, heading, false, note};
    // The note follows after a blank line only when the platform gives one.
    platform::Dialogs::message(runner, QStringLiteral("Start Test"),
                               QStringLiteral("Press enter when ready to start the test") +
                                   (note.isEmpty() ? QString() : QStringLiteral("\n\n") + note),
                               platform::MsgIcon::Information, platform::Ok);
    return std::nullopt;
}

} // namespace run
