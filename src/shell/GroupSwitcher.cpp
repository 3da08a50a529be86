/*
 * Keeps one group of the program folder open on the shared session. Public calls relist the
 * folders in choose(), which records the choice in the program values and announces the list.
 * open() then opens the group's database file. A refusal goes through handle_unopenable(), which
 * reports it, may offer deletion, and falls back to "General". When "General" itself fails,
 * end_program() sets m_ended and asks the event loop to exit, so callers check m_ended before
 * going on.
 */
#include "shell/GroupSwitcher.h"

#include "platform/CopyIntoPlace.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "shell/ShellText.h"
#include "store/GroupFolders.h"
#include "store/GroupMessages.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"

#include <QCoreApplication>
#include <QFile>

namespace shell {

namespace {
using platform::Dialogs;
using platform::MsgIcon;

const QString general = QStringLiteral("General");

// Groups reach open() and the checks in folder form, with a trailing slash, so "general/" matches
// but "General" does not.
bool is_general(const QString& group) {
    return group.compare(general + '/', Qt::CaseInsensitive) == 0;
}
} // namespace

GroupSwitcher::GroupSwitcher(store::GroupSession& session, store::ProgramValues& values,
                             QWidget* dialog_owner, QObject* parent)
    : QObject(parent), m_session(session), m_values(values), m_dialog_owner(dialog_owner) {}

bool GroupSwitcher::open_first() {
    choose(general);
    // choose() has just set current_group to the chosen name plus a slash, so this opens what
    // choose() picked.
    if (!open(m_values.current_group))
        return false;
    emit groupOpened(m_chosen);
    return true;
}

void GroupSwitcher::switch_to(const QString& name) {
    choose(name);
    open_and_show();
}

// The folders are not read again, so the name should be one of those last announced.
void GroupSwitcher::open_chosen(const QString& name) {
    m_chosen = name;
    open_and_show();
}

// The name as listed, else "General" as listed; the group is the current one from here on,
// even before it opens.
void GroupSwitcher::choose(const QString& name) {
    // Read again on every choice, so folders added or removed since then show up.
    m_names = store::list_group_folders(m_values.program_folder);
    m_names.sort(Qt::CaseInsensitive);
    m_chosen.clear();
    // An exact match wins. Otherwise the first listed folder equal to "General" in any letter case
    // is taken, and m_chosen stays empty if there is none.
    if (m_names.contains(name))
        m_chosen = name;
    else
        for (const QString& listed : std::as_const(m_names))
            if (listed.compare(general, Qt::CaseInsensitive) == 0 && m_chosen.isEmpty())
                m_chosen = listed;
    m_values.current_group = m_chosen + '/';
    emit groupsListed(m_names, m_chosen);
}

void GroupSwitcher::open_and_show() {
    // After a refusal "General" is open and shown in its place, unless the program ended.
    if (!open(m_chosen + '/') && m_ended)
        return;
    // Copied from the template when missing; an existing file is never overwritten.
    const QString cfg = m_values.group_file(QStringLiteral("category.cfg"));
    if (!QFile::exists(cfg))
        platform::copy_into_place(
            platform::resolve_path(m_values.program_folder, QStringLiteral("blank/category.cfg")),
            cfg);
    const QString name = m_chosen;
    emit groupOpened(name);
    // After every successful switch, a describe.txt in the group folder is offered as a notice.
    const QString describe = m_values.group_file(QStringLiteral("describe.txt"));
    if (QFile::exists(describe))
        emit noticeRequested({describe, name + QStringLiteral(" Group Description"),
                              QStringLiteral("Here is some important information related to the ") +
                                  name +
                                  QStringLiteral(" group. We recommend reading at least once."),
                              true});
}

bool GroupSwitcher::open(const QString& group) {
    // A group's database is hotdrill.kbt in its folder; `group` ends with a slash.
    const QString file =
        platform::resolve_path(m_values.program_folder, group + QStringLiteral("hotdrill.kbt"));
    if (!m_session.open(file)) {
        // Announced without the trailing slash; chopped(0) passes an empty group on unchanged.
        emit groupRefused(group.chopped(group.isEmpty() ? 0 : 1));
        handle_unopenable(group);
        return false;
    }
    m_values.current_group = group;
    // The images folder follows the open group: program folder, then group folder, then images/.
    m_values.group_images_folder = m_values.program_folder + group + QStringLiteral("images/");
    return true;
}

void GroupSwitcher::handle_unopenable(const QString& group) {
    const store::DatabaseCheck check = m_session.last_check();
    const QString folder = m_values.program_folder + group;
    // Permission and foreign-database cases are handled before the "General" case, so they never
    // offer deletion.
    if (check.problem == store::DatabaseProblem::Unreadable) {
        report_unopenable(group, store::unreadable_group_message(folder, check.detail));
        return;
    }
    if (check.problem == store::DatabaseProblem::ReadOnly) {
        report_unopenable(group, store::read_only_group_message(folder, check.detail));
        return;
    }
    // A foreign database in "General" falls through to the critical branch below.
    if (check.problem == store::DatabaseProblem::NotGroup && !is_general(group)) {
        report_unopenable(group, store::not_a_group_message(folder, check.detail));
        return;
    }
    if (is_general(group)) {
        // On the first activation the message names the problem and the file, and a web page is
        // opened.
        if (m_values.first_activation) {
            const QString file = platform::resolve_path(m_values.program_folder,
                                                        group + QStringLiteral("hotdrill.kbt"));
            Dialogs::message(m_dialog_owner, QStringLiteral("Critical Error"),
                             shell::general_unopenable_message(check.problem, file), MsgIcon::Error,
                             platform::Ok);
            platform::shell_open(nullptr, m_values.web_base + QStringLiteral("system/"));
        } else {
            Dialogs::message(m_dialog_owner, QStringLiteral("Critical Error"),
                             QStringLiteral("Critical Error!!!\n\"General\" test group is "
                                            "corrupted!\nPlease see help error messages"),
                             MsgIcon::Error, platform::Ok);
        }
        end_program();
        return;
    }
    const QString text =
        m_values.program_folder + group + '\n' +
        QStringLiteral("Test group is missing or is corrupted! Unable to proceed!") + '\n' +
        QStringLiteral("Do you want to delete this test group?") + '\n' +
        QStringLiteral("We suggest you do to keep BRV clean.");
    // No is the default; delete_group() asks for confirmation again itself.
    if (Dialogs::message(m_dialog_owner, QStringLiteral("Corrupt Test Group"), text, MsgIcon::Error,
                         platform::Yes | platform::No, platform::No) == platform::Yes)
        delete_group(m_chosen);
    // No database may stay closed: after No, or after Yes and a cancelled deletion,
    // "General" is opened and chosen.
    if (!m_ended && !m_session.is_open())
        open_general_after_failure();
}

// A permission problem or a foreign database is no reason to delete anything: say what it
// is, and carry on with "General", or end when "General" itself cannot be opened.
void GroupSwitcher::report_unopenable(const QString& group, const store::Message& message) {
    // "General" always gets the Critical Error caption, since the program ends after it.
    Dialogs::message(m_dialog_owner,
                     is_general(group) ? QStringLiteral("Critical Error") : message.caption,
                     message.text, MsgIcon::Error, platform::Ok);
    if (is_general(group))
        end_program();
    else
        open_general_after_failure();
}

void GroupSwitcher::open_general_after_failure() {
    choose(general);
    open(general + '/');
}

// QCoreApplication::exit() only tells the event loop to stop and then returns here, which is why
// m_ended is set first for callers to test.
void GroupSwitcher::end_program() {
    m_ended = true;
    m_session.close();
    emit programEnded();
    QCoreApplication::exit(1);
}

void GroupSwitcher::close_open() {
    m_session.close();
}

void GroupSwitcher::delete_group(const QString& name) {
    // Empty names and "General" in any letter case are ignored.
    if (name.compare(general, Qt::CaseInsensitive) == 0 || name.isEmpty())
        return;
    const QString text = QStringLiteral("Are you sure you want to delete the \"") + name +
                         QStringLiteral("\" Test Group?") + QStringLiteral("\n\n") +
                         QStringLiteral("When deleted the group goes to your Trash.") + '\n' +
                         QStringLiteral("You can restore deleted groups from the Trash.");
    if (Dialogs::message(m_dialog_owner, QStringLiteral("Confirm Delete"), text, MsgIcon::Question,
                         platform::Ok | platform::Cancel, platform::Cancel) != platform::Ok)
        return;
    // "General" is opened first so the group being trashed is no longer the open one; if that ends
    // the program, nothing is trashed.
    switch_to(general);
    if (m_ended)
        return;
    const platform::Result trashed =
        platform::recycle_file(platform::resolve_path(m_values.program_folder, name));
    // A failed move is reported, and "General" stays open.
    if (!trashed) {
        const store::Message message = store::trash_failed_message(
            QStringLiteral("The test group \"") + name + '"', trashed.error);
        Dialogs::message(m_dialog_owner, message.caption, message.text, MsgIcon::Error,
                         platform::Ok);
    }
    // Listed again, so the chooser shows whether the folder went.
    choose(general);
}

} // namespace shell
