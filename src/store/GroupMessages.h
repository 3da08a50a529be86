#pragma once

#include <QString>

// What the user is told when a group or a test is not what the program expected: each
// message says what actually happened, so nobody deletes a sound group or test because of
// a permission problem or a change made in another Brevik window.
namespace store {

struct Message {
    QString caption;
    QString text;
};

// The group's folder or database cannot be read (permissions): never a reason to delete it.
Message unreadable_group_message(const QString& folder, const QString& detail);
// A change cut short waits in the group's journal and cannot be completed because the
// folder or the database cannot be written: the group is sound, only locked for writing.
Message read_only_group_message(const QString& folder, const QString& detail);
// The group's database is a sound database of something else, or lacks a group's tables.
Message not_a_group_message(const QString& folder, const QString& detail);
// Moving a group or a notice to the Trash failed; `what` names it.
Message trash_failed_message(const QString& what, const QString& detail);
// A new group could not be made; nothing was left behind.
Message group_not_created_message(const QString& name, const QString& detail);
// The selected test is gone from the database, deleted elsewhere.
Message vanished_test_message();
// The selected test's stored key is not a number.
Message damaged_test_row_message(const QString& key);

} // namespace store
