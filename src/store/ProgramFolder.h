#pragma once

#include "platform/FolderLock.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace store {

// The shipped program folder: share/brevik beside the executable (build tree) or in the
// installation prefix. Nothing is ever written into it.
QString shipped_program_folder();

// The folder the program works in: "--program-folder DIR", else BREVIK_PROGRAM_FOLDER,
// else the user's data folder, which is made as a copy of the shipped folder when it does
// not exist yet; that copy appears complete or not at all. Two first starts at once make
// it once: the second waits for the first's copy and then finds it made.
struct ProgramFolderChoice {
    QString folder;  // empty when no usable folder could be had
    QString problem; // then why, in a few words
    // Held by the start that made, or waited to make, the user folder. Kept until that
    // start has claimed the folder, so a start waiting meanwhile finds it claimed and
    // defers to the start that made it.
    std::unique_ptr<platform::FolderLock> making;
};
ProgramFolderChoice take_program_folder(const QStringList& arguments, const QString& shipped);
// The folder alone, the user folder made when missing.
QString choose_program_folder(const QStringList& arguments, const QString& shipped);

// Copies back the shipped files the program folder lacks, never overwriting a file, and
// returns what it restored (paths relative to the program folder, "/" separated; a whole
// missing "General" group as "General"). Notices a user can turn off by deleting them
// (the welcome notice, descriptions) stay deleted, and so do groups other than "General".
// Also removes what crashed copies left in the program folder, in its groups and in
// their picture folders.
QStringList restore_shipped_files(const QString& program_folder, const QString& shipped);

// What the user is told, once, about the result of restore_shipped_files; empty when
// nothing was restored. Files inside the shipped folders are named by their folder.
QString restored_files_message(const QStringList& restored);

} // namespace store
