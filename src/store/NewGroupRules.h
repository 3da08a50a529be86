#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the new-group window accepts as a group name.
namespace store {

// The typing filter of the name field, by the virtual key that went down.
bool group_name_key_allowed(int virtual_key);

struct NameProblem {
    QString message;
    bool focus_template = false; // the template list, not the name, needs attention
};

// Checks a trimmed name against the templates offered (groups and "Blank Template").
std::optional<NameProblem> check_new_group_name(const QString& name, const QStringList& templates,
                                                bool template_chosen);

// The name as the group folder gets it: first character in upper case.
QString group_folder_name(const QString& name);

} // namespace store
