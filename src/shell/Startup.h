#pragma once

#include <QStringList>

class QApplication;

namespace shell {

// Sets the program-wide values that every window reads: folders, version, web address.
// False when no program folder could be had.
bool set_program_values(const QStringList& arguments);

// The whole start: values, windows, main window shown, message loop.
int run_program(QApplication& app);

} // namespace shell
