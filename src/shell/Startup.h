#pragma once

#include <QStringList>

class QApplication;

namespace shell {

// Sets the program-wide values that every window reads: folders, version, web address.
// False when no program folder could be had.
bool set_program_values(const QStringList& arguments);

// The application's name. No display name is set: the window system would append it to
// every window and message box title, and the program sets its titles in full.
void set_application_identity();

// The whole start: values, windows, main window shown, message loop. A group archive
// named on the command line is imported once the main window is up, or handed to the
// copy that already holds the program folder.
int run_program(QApplication& app, const QString& import_file = {});

} // namespace shell
