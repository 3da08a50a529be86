#pragma once

#include "platform/FileOps.h"

#include <QString>

namespace platform {

// The desktop's Trash, shared with the file manager: the one in the user's data
// folder for items on its file system, else the Trash at the top of the item's own file
// system. An item whose name is too long to be trashed under it is trashed under a
// shortened name; its original path stays whole in the Trash's information file, so it
// is restored to where it was.
class Trash {
public:
    // Moves the file or folder into the Trash. Any failure of any step ends the attempt
    // and is reported; the item then stays where it was and nothing is left in the Trash.
    static Result move(const QString& path);

    // The longest name, in bytes, an item keeps in the Trash: its information file adds
    // ".trashinfo" to it, and a file name has at most 255 bytes.
    static constexpr int longest_name = 255 - 10;
};

} // namespace platform
