#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Printing lives in a module of its own (ProgramModule "brevik_print"): Qt Print Support is
// loaded only when the program first prints. The module asks the program for every answer
// through these, so they go through the program's dialog layer.
struct PrintChoices {
    // The PDF file a page is written to when the system has no printer, offered under
    // `name` in a folder the program chooses; empty gives up.
    std::function<QString(const QString& name)> pdf_file;
    // Whether to print to `output` (empty: to the printer); `dialog` shows the system's
    // print dialog and tells whether the user chose to print.
    std::function<bool(const QString& output, const std::function<bool()>& dialog)> print;
};

// The module's function "brevik_print_html": prints an HTML page; false when the page
// cannot be read or the user gives up.
using PrintHtml = bool (*)(QWidget* owner, const QString& html_file, const PrintChoices& choices);

} // namespace platform
