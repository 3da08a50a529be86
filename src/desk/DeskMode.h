#pragma once

#include "desk/DeskLink.h"
#include "desk/DeskSchema.h"
#include "desk/DeskSetting.h"
#include "platform/Result.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DeskViewWindow;
class ProgressWindow;
class QWidget;

namespace results {
class HistoryStore;
}
namespace store {
class GroupSession;
struct ProgramValues;
} // namespace store

namespace desk {

class DeskGroupExchange;
struct TraderHistory;

// What the program lends desk mode: where its dialogs open, the open group and the
// trader's own history, and the few things only the program's owner can do.
struct DeskHost {
    QWidget* window = nullptr; // dialogs open over it
    const store::ProgramValues* values = nullptr;
    store::GroupSession* session = nullptr;
    results::HistoryStore* history = nullptr;
    QString program_version;
    // Installs the checked group archive `file` as the group `name`, replacing a group of
    // that name once the new one is complete; `caption` heads its progress.
    std::function<platform::Result(const QString& file, const QString& name,
                                   const QString& caption)>
        install_group;
    // Dresses a window made after the program's first activation in the skin.
    std::function<void(QWidget*)> dress;
};

// Desk mode: the link that sends this trader's runs, the status bar's words about it, the
// published groups offered and installed, and a head of desk's view and publishing. The
// program creates it once and routes the main window's desk commands to it.
class DeskMode : public QObject {
    Q_OBJECT
public:
    explicit DeskMode(DeskHost host, QObject* parent = nullptr);
    ~DeskMode() override;

    // Sends runs to the desk the setting names from now on; none when its connection is
    // empty. Returns at once: connecting happens on the link's own thread.
    void start(const DeskSetting& setting);
    // --desk of the command line, which holds over the saved setting for this start.
    void set_override(std::optional<QString> conninfo) { m_override = std::move(conninfo); }
    DeskLink* link() { return m_link.get(); }

    // A run was kept in the history: it goes to the desk when the desk can take it.
    void run_kept();
    // Options > Desk...
    void edit();
    // Options > Desk View... over the open group's tests.
    void show_view();
    // The status bar's offer of a password was taken.
    void ask_password();
    // File > Publish Test Group to Desk.
    void publish(const QString& group);
    // The status bar's offer of a published group was taken.
    void accept_offer();

signals:
    // The status bar's words about the desk and their hover text; empty: no desk.
    void stateShown(const QString& text, const QString& detail);
    // Whether the status bar offers to enter the desk's password.
    void passwordOffered(bool offer);
    // Whether the login is a head of desk, which enables the head's commands.
    void headChanged(bool head);
    // A published group was installed under `name`: the program opens it.
    void groupInstalled(const QString& name);
    // The status bar's offer of a published group; empty text: none.
    void offerChanged(const QString& text, const QString& detail, bool enabled);

private:
    void show_state(const DeskState& state);
    void show_trader_progress(const TraderHistory& history);

    DeskHost m_host;
    std::unique_ptr<DeskLink> m_link;
    std::unique_ptr<DeskGroupExchange> m_groups;
    std::optional<QString> m_override;
    DeskAccess m_access; // of the desk the link was started on
    std::unique_ptr<DeskViewWindow> m_view;
    // A trader's runs read from the desk, and the progress window over them.
    std::unique_ptr<results::HistoryStore> m_trader_history;
    std::unique_ptr<ProgressWindow> m_trader_progress;
};

} // namespace desk
