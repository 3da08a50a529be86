#pragma once

#include <QList>
#include <QStringList>
#include <functional>

class QApplication;
class QWidget;

namespace shell {

// Sets the program-wide values that every window reads: folders, version, web address.
// False when no program folder could be had.
bool set_program_values(const QStringList& arguments);

// Builds every window once, in the start-up order, behind a splash whose progress bar
// moves before each step. False when the main window could not open "General".
// `progress` sees each step's advance.
bool build_windows(const std::function<void(int)>& progress = {});
void destroy_windows();
QList<QWidget*> program_windows();

// The whole start: values, windows, main window shown, message loop.
int run_program(QApplication& app);

} // namespace shell
