#pragma once

#include <QString>

namespace platform {

// The help pages are HTML files "help/<context>.htm" in the program folder; an unknown
// context shows the contents page (context 0). One viewer window serves every request.
void show_help(const QString& program_folder, int context);
QString help_page(const QString& program_folder, int context);

} // namespace platform
