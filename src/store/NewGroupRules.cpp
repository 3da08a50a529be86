#include "store/NewGroupRules.h"

#include "store/GroupFolders.h"

namespace store {

bool group_name_key_allowed(int vk) {
    switch (vk) {
    case 8:  // Backspace
    case 9:  // Tab
    case 32: // Space
    case 35: // End
    case 36: // Home
    case 37: // Left
    case 39: // Right
    case 45: // Insert
    case 46: // Delete
    case 47:
        return true;
    }
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
}

std::optional<NameProblem> check_new_group_name(const QString& name, const QStringList& templates,
                                                bool template_chosen) {
    // Besides the program's own folders (a group named like one would never be listed),
    // the template's display name and the default group.
    static const QStringList reserved{"BLANK TEMPLATE", "GENERAL"};
    if (name.size() < 2)
        return NameProblem{QStringLiteral("The category name must be at least 2 characters long")};
    if (reserved.contains(name.toUpper()) || is_reserved_folder(name))
        return NameProblem{QStringLiteral(
            "The name you entered is a reserved word.\nPlease choose another name.")};
    // Pasted text skips the typing filter: a name must stay one folder inside the program folder.
    if (name.contains('/') || name.contains('\\') || name.startsWith('.'))
        return NameProblem{QStringLiteral("A group name cannot contain \"/\" or \"\\\" and cannot "
                                          "start with a dot.\nPlease choose another name.")};
    if (!template_chosen)
        return NameProblem{
            QStringLiteral(
                "A new group is created by copying an existing group.\nSelect a group to copy from "
                "the list.\nYou can use a \"Blank Template\"(no questions/tests defined)"),
            true};
    for (const QString& t : templates)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return NameProblem{
                QStringLiteral("Sorry, that name is already in use. Please change the name")};
    return std::nullopt;
}

QString group_folder_name(const QString& name) {
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

} // namespace store
