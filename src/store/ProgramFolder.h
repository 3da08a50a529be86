#pragma once

#include <QString>
#include <QStringList>

namespace store {

// The shipped program folder: share/brevik beside the executable (build tree) or in the
// installation prefix. Nothing is ever written into it.
QString shipped_program_folder();

// The folder the program works in: "--program-folder DIR", else BREVIK_PROGRAM_FOLDER,
// else the user's data folder, which is made as a copy of the shipped folder when it does
// not exist yet; that copy appears complete or not at all. Empty when no usable folder
// could be had.
QString choose_program_folder(const QStringList& arguments, const QString& shipped);

// Copies back the shipped files the program folder lacks, never overwriting a file, and
// returns what it restored (paths relative to the program folder, "/" separated; a whole
// missing "General" group as "General"). Notices a user can turn off by deleting them
// (the welcome notice, descriptions) stay deleted, and so do groups other than "General".
// Also removes what crashed copies left in the program folder.
QStringList restore_shipped_files(const QString& program_folder, const QString& shipped);

// What the user is told, once, about the result of restore_shipped_files; empty when
// nothing was restored. Files inside the shipped folders are named by their folder.
QString restored_files_message(const QStringList& restored);

} // namespace store
