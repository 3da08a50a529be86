#pragma once

#include "platform/Paths.h"

#include <QString>

namespace store {

// The program-wide values: the folders, version and web address set at start-up, and the
// open group's, set by the group switcher when a group opens. One object, held by the
// windows' owner and handed to every window that reads it. Folders end in "/".
struct ProgramValues {
    QString program_folder; // holds the groups, Blank, Skins, Reports, notices, help
    QString version_dotted; // 2.0.0.14
    QString version_digits; // 20014
    QString web_base;       // product web site + "/brv/?"
    QString skin_folder;    // program_folder + "Skins/Default/"
    // Until the main window's first activation, when the other windows are dressed.
    bool first_activation = true;
    QString current_group;       // "General/"
    QString group_images_folder; // program_folder + current_group + "images/"

    // The group name of current_group, without its trailing "/".
    QString current_group_name() const {
        return current_group.chopped(current_group.isEmpty() ? 0 : 1);
    }

    // A file of the open group, its name matched without regard to case.
    QString group_file(const QString& name) const {
        return platform::resolve_path(program_folder, current_group + name);
    }
};

} // namespace store
