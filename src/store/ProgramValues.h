#pragma once

#include "platform/Paths.h"

#include <QString>

// Program-wide values, set at start-up and when a group opens. Folders end in "/".
namespace app {

inline QString program_folder; // holds the groups, Blank, Skins, Reports, notices, help
inline QString version_dotted; // 2.0.0.14
inline QString version_digits; // 20014
inline QString web_base;       // product web site + "/brv/?"
inline QString skin_folder;    // program_folder + "Skins/Default/"
inline QString test_sort_order = QStringLiteral("testname ASC");
inline bool first_activation = true;
inline bool keyboard_captured = false;
inline QString current_group;       // "General/"
inline QString group_images_folder; // program_folder + current_group + "images/"

// The group name of current_group, without its trailing "/".
inline QString current_group_name() {
    return current_group.chopped(current_group.isEmpty() ? 0 : 1);
}

// A file of the open group, its name matched without regard to case.
inline QString group_file(const QString& name) {
    return platform::resolve_path(program_folder, current_group + name);
}

} // namespace app
