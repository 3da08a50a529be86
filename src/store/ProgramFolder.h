#pragma once

#include <QString>
#include <QStringList>

namespace store {

// The shipped program folder: share/brevik beside the executable (build tree) or in the
// installation prefix. Nothing is ever written into it.
QString shipped_program_folder();

// The folder the program works in: "--program-folder DIR", else BREVIK_PROGRAM_FOLDER,
// else the user's data folder, which is made as a copy of the shipped folder when it does
// not exist yet. Empty when no usable folder could be had.
QString choose_program_folder(const QStringList& arguments, const QString& shipped);

// Puts back a missing "General" group from the shipped folder; true when it did.
bool restore_general(const QString& program_folder, const QString& shipped);

} // namespace store
