#pragma once

#include "platform/FileOps.h"

#include <QString>
#include <functional>

namespace platform {

// Copies a file or a folder to `destination` so that it appears there complete or not at
// all: the copy is made in a hidden staging folder beside the destination, every file is
// compared with its original, and only then is it renamed into place. The destination's
// name must be free in any letter case, also at the moment of the rename; a copy that
// fails for any reason leaves nothing behind. The staging folder is locked while in use,
// so another instance tidying the folder leaves a copy in progress alone.
Result copy_into_place(const QString& source, const QString& destination);

// Makes a file or a folder at `destination` the same way: `make` builds it at the path it
// is given, inside the locked staging folder, and only what it reports as made is renamed
// into place; a failure of `make` leaves nothing behind.
Result make_into_place(const QString& destination,
                       const std::function<Result(const QString& item)>& make);

// Removes the staging folders a crashed copy left in `folder`, and in its sub-folder named
// `and_in` (in any letter case) when one is given; copies still in progress (in this or
// another process) are left alone. One look at each folder's names: run for every group
// at start.
void remove_stale_copies(const QString& folder, const QString& and_in = {});

// True for the names of staging folders: never a group, never shown.
bool is_staging_name(const QString& name);

} // namespace platform
