#pragma once

#include <QString>

namespace platform {

// Copies every file and sub-folder of `source_folder` into `destination_folder`, which
// is created when missing. Nothing is overwritten: a file whose name is taken at the
// destination is copied under a new name ("name (2).ext"). Returns false when anything
// could not be copied.
bool copy_folder(const QString& source_folder, const QString& destination_folder);

// The name a copy of `file_name` gets in `folder` when the name is taken there.
QString free_name_in(const QString& folder, const QString& file_name);

// Sends a file or a folder with its contents to the user's Trash. Counts as done only
// when the item really lies in a Trash folder afterwards; anything else is undone and
// reported as failure, so an item is never lost nor scattered elsewhere.
bool recycle_file(const QString& path);

} // namespace platform
