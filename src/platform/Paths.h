#pragma once

#include <QString>

namespace platform {

// File and folder names are matched without regard to case: "Skins" and "skins",
// "Blank" and "blank" are the same folder. Each component of `relative` below `base`
// is looked up as it is first and then case-insensitively; a component that exists in
// no case keeps its given spelling (so the result can name a file still to be made).
// `relative` may use "/" or "\" as separators.
QString resolve_path(const QString& base, const QString& relative);

// True when resolve_path names an existing file or folder.
bool path_exists(const QString& base, const QString& relative);

// The first of these folders that exists: `beside` under the program file's own folder (the
// build tree), `beside` in the installation prefix (the program in bin/), or `built`, where
// this build made it (for the build tree's other programs). Empty when none exists.
QString program_folder_of(const QString& beside, const QString& built);

// The user's documents folder, else home: always one that exists, since a file dialog
// given a missing folder opens wherever any file dialog last was.
QString documents_folder();

// A folder path with exactly one trailing "/".
QString with_slash(const QString& folder);

} // namespace platform
