#pragma once

#include "platform/Notice.h"

#include <QObject>
#include <QStringList>

class QWidget;

namespace store {
class GroupSession;
struct ProgramValues;
struct Message;
} // namespace store

namespace shell {

// Opens, checks, switches and deletes the groups of the program folder on the session the
// windows share. What became of a group it announces; the windows show it. A group that
// cannot be opened is said in a message over the given window, and "General" takes its
// place; when "General" itself cannot be opened the program ends. The open group is kept
// in the program's values, which nothing else writes.
class GroupSwitcher : public QObject {
    Q_OBJECT
public:
    GroupSwitcher(store::GroupSession& session, store::ProgramValues& values, QWidget* dialog_owner,
                  QObject* parent = nullptr);

    // The start: "General". False when it could not be opened and the program ended.
    bool open_first();
    // Lists the groups again and opens the one named, or "General" when none has the name.
    void switch_to(const QString& name);
    // Opens a group of the list as it was last announced.
    void open_chosen(const QString& name);
    // Asks first; the group goes to the Trash and "General" is opened. "General" never goes.
    void delete_group(const QString& name);
    // Closes the open group, so its folder can be replaced; switch_to() opens one again.
    void close_open();

    // True once a group problem ended the program.
    bool ended() const { return m_ended; }

signals:
    // The groups of the program folder, sorted, and the one chosen among them.
    void groupsListed(const QStringList& names, const QString& chosen);
    // A switch ended with this group open (after a refusal, "General").
    void groupOpened(const QString& name);
    // This group could not be opened; its reason has been shown.
    void groupRefused(const QString& name);
    void noticeRequested(const platform::Notice& notice);
    // Neither the group asked for nor "General" could be opened.
    void programEnded();

private:
    void choose(const QString& name);
    void open_and_show();
    bool open(const QString& group);
    void handle_unopenable(const QString& group);
    void report_unopenable(const QString& group, const store::Message& message);
    void open_general_after_failure();
    void end_program();

    store::GroupSession& m_session;
    store::ProgramValues& m_values;
    QWidget* m_dialog_owner;
    QStringList m_names;
    QString m_chosen;
    bool m_ended = false;
};

} // namespace shell
