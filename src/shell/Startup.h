#pragma once

#include "store/ProgramValues.h"

#include <QStringList>
#include <optional>

class QApplication;

namespace shell {

// The program-wide values of a program folder: folders, version, web address.
store::ProgramValues values_for(const QString& program_folder);
// The same for the program folder the arguments choose, once what the folder lacks is put
// back; none when no program folder could be had.
std::optional<store::ProgramValues> program_values(const QStringList& arguments);

// The application's name. No display name is set: the window system would append it to
// every window and message box title, and the program sets its titles in full.
void set_application_identity();

// The whole start: values, windows, main window shown, message loop. A group archive
// named on the command line is imported once the main window is up, or handed to the
// copy that already holds the program folder.
int run_program(QApplication& app, const QString& import_file = {},
                const std::optional<QString>& desk = std::nullopt);

} // namespace shell
