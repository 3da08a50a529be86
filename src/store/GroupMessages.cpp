/*
 * Builds the caption and text of each error the program shows about a group or a test. Every
 * function returns a Message and has no side effects.
 */
#include "store/GroupMessages.h"

namespace store {

Message unreadable_group_message(const QString& folder, const QString& detail) {
    // The text is the folder on the first line, then what failed, then the detail, then assurance
    // that nothing was touched. This tells the user to fix permissions, not to delete the group.
    return {QStringLiteral("Test Group Cannot Be Read"),
            folder + '\n' + QStringLiteral("This test group cannot be read:") + '\n' + detail +
                '\n' +
                QStringLiteral("Nothing was changed. Please check the permissions of the group's "
                               "folder and its files.")};
}

Message read_only_group_message(const QString& folder, const QString& detail) {
    // The detail sits between the explanation of the unfinished change and the advice to make the
    // folder writable, so the user sees why the group could not be opened.
    return {QStringLiteral("Test Group Cannot Be Written"),
            folder + '\n' +
                QStringLiteral("A change to this test group was cut short and must be completed "
                               "before the group can be opened, but its folder cannot be "
                               "written:") +
                '\n' + detail + '\n' +
                QStringLiteral("The group is not damaged and nothing was changed. Make the "
                               "group's folder and its files writable, then open it again.")};
}

Message not_a_group_message(const QString& folder, const QString& detail) {
    // The detail says what the database is instead of a group. The closing line says nothing was
    // changed.
    return {QStringLiteral("Not a Test Group"),
            folder + '\n' + QStringLiteral("This folder's database is not a Brevik test group:") +
                '\n' + detail + '\n' + QStringLiteral("Nothing was changed.")};
}

Message trash_failed_message(const QString& what, const QString& detail) {
    // `what` starts the sentence, so the caller passes it ready to read, capital letter included.
    // Unlike the other messages, this one does not say that nothing was changed.
    return {QStringLiteral("Delete Failed"),
            what + QStringLiteral(" could not be moved to the Trash:") + '\n' + detail};
}

Message group_not_created_message(const QString& name, const QString& detail) {
    // The name is shown in quotes as it will be used for the folder, with the copy's reason on the
    // next line.
    return {QStringLiteral("Error"), QStringLiteral("The test group \"") + name +
                                         QStringLiteral("\" could not be created:") + '\n' +
                                         detail + '\n' + QStringLiteral("Nothing was changed.")};
}

Message vanished_test_message() {
    // Takes no arguments, because the test is gone and there is nothing left to name.
    return {QStringLiteral("Test Not Found"),
            QStringLiteral("This test no longer exists; it may have been deleted in another "
                           "Brevik window.\nThe list of tests has been refreshed.")};
}

Message damaged_test_row_message(const QString& key) {
    // The key is quoted as stored, so the user can see which entry is damaged.
    return {QStringLiteral("Damaged Test"),
            QStringLiteral("This test's entry in the database is damaged: its key \"") + key +
                QStringLiteral("\" is not a number.\nIt cannot be run or deleted.")};
}

} // namespace store
