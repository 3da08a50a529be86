#pragma once

#include <QString>

class QWidget;

namespace platform {

// Opens a document or web address with the program the desktop associates with it.
// When that fails the address is shown so the user can copy it.
void shell_open(QWidget* owner, const QString& document);

// Prints an HTML page through the print dialog; with no printer installed it is saved
// as a PDF file the user names. Returns false when nothing was printed.
bool shell_print(QWidget* owner, const QString& html_file);

void beep();
// How many beeps sounded since the program started (tests read it).
int beeps_sounded();

} // namespace platform
