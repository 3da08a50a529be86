#pragma once

#include "platform/Result.h"
#include "store/GroupManifest.h"

#include <QString>
#include <functional>

namespace store {

// What an archive may unpack to. A file whose manifest claims more, or whose data turns
// out to be more than its manifest says, is refused before it fills the disk.
struct ArchiveLimits {
    qint64 total_bytes = qint64(16) << 30;
    qint64 ratio = 200; // unpacked bytes per byte of the archive
    int files = 100000;
};

// A test group as one file (".brevikgroup"): a ZIP archive holding the group folder's
// files under "group/" and a manifest ("brevik-manifest.json": format, name, program
// version, time, each file's size and SHA-256). Written and read through libarchive,
// one block at a time, so a group of any size costs little memory.
class GroupArchive {
public:
    static const QString suffix;        // ".brevikgroup"
    static const QString manifest_name; // "brevik-manifest.json"
    static const QString database_name; // "hotdrill.kbt"

    // Told the bytes done of the total; false cancels.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    // The code of a result the user cancelled.
    static constexpr int cancelled = -2;

    // Writes the group folder as an archive at `destination`, which appears whole or not
    // at all (an existing file is replaced only by a complete archive). The database is a
    // consistent snapshot taken through SQLite's backup, even while another connection
    // has it open; its journal and links to folders are left out.
    static platform::Result write(const QString& group_folder, const QString& name,
                                  const QString& program_version, const QString& destination,
                                  const Progress& progress = {});

    // Reads the archive's entries and its manifest without unpacking anything. Refuses a
    // file that is not a ZIP archive or is cut short, entries with absolute paths, ".."
    // parts, links, devices, reserved names or not in the manifest, manifest files missing
    // from the archive, a group name that is no usable folder name, no group database,
    // and more unpacked data than the limits allow. The error says what is wrong.
    static platform::Result inspect(const QString& archive, GroupManifest& manifest,
                                    const ArchiveLimits& limits = {});

    // Installs an inspected archive as the group `name` of the program folder, complete
    // or not at all and never over an existing group (any letter case): the files are
    // unpacked into a staging folder, each checked against its size and hash in the
    // manifest, the database must pass the checks a group database passes when it is
    // opened, and only then does the folder get its name.
    static platform::Result install(const QString& archive, const GroupManifest& manifest,
                                    const QString& program_folder, const QString& name,
                                    const Progress& progress = {});

    // The group folder in the program folder that already has `name` in some letter case;
    // empty when the name is free.
    static QString taken_name(const QString& program_folder, const QString& name);
    // `name` when it is free, else "<name> 2", "<name> 3", ... the first one free.
    static QString free_name(const QString& program_folder, const QString& name);
    // Why `name` cannot be a group folder's name; empty when it can.
    static QString name_problem(const QString& name);
};

} // namespace store
