#include "desk/DeskMode.h"

#include "desk/DeskDialog.h"
#include "desk/DeskGroupExchange.h"
#include "desk/DeskReading.h"
#include "desk/DeskViewWindow.h"
#include "platform/Dialogs.h"
#include "results/HistoryStore.h"
#include "results/ProgressWindow.h"
#include "store/GroupCatalogue.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"

namespace desk {

DeskMode::DeskMode(DeskHost host, QObject* parent)
    : QObject(parent), m_host(std::move(host)),
      m_groups(std::make_unique<DeskGroupExchange>(m_host.window, *m_host.values,
                                                   m_host.program_version, m_host.install_group)) {
    connect(m_groups.get(), &DeskGroupExchange::offerChanged, this, &DeskMode::offerChanged);
    connect(m_groups.get(), &DeskGroupExchange::groupInstalled, this, &DeskMode::groupInstalled);
}

DeskMode::~DeskMode() {
    // The link's thread ends before the windows that show what it read.
    m_groups->set_link(nullptr, {});
    m_link.reset();
}

void DeskMode::start(const DeskSetting& setting) {
    m_groups->set_link(nullptr, {});
    // A desk view shows the desk it was opened on.
    if (m_view)
        m_view->close();
    m_link.reset();
    emit passwordOffered(false);
    emit stateShown({}, {});
    emit headChanged(false);
    if (setting.conninfo.isEmpty())
        return;
    // The runs go from the history, which queues them from here on: it must exist.
    m_host.history->open();
    m_access = DeskAccess(setting.conninfo);
    m_link =
        std::make_unique<DeskLink>(m_host.history->file(), setting.conninfo, setting.display_name);
    connect(m_link.get(), &DeskLink::stateChanged, this, &DeskMode::show_state);
    emit stateShown(desk_state_text({}), {});
    m_groups->set_link(m_link.get(), desk_setting_file());
    m_link->start();
}

void DeskMode::show_state(const DeskState& state) {
    emit passwordOffered(state.link == DeskState::Link::Unreachable && state.wants_password);
    emit stateShown(desk_state_text(state), desk_state_detail(state));
    emit headChanged(state.link == DeskState::Link::Connected && state.head);
}

void DeskMode::run_kept() {
    if (m_link)
        m_link->runKept();
}

void DeskMode::ask_password() {
    const std::optional<QString> password = platform::Dialogs::password(
        m_host.window, QStringLiteral("Desk"),
        QStringLiteral("The desk asks for the password of your login. Brevik keeps it until it "
                       "closes and writes it nowhere.\n\nPassword:"));
    if (!password || !m_link)
        return;
    // The desk view's readings log in with it too.
    m_access.password = *password;
    m_link->set_password(*password);
}

void DeskMode::edit() {
    DeskDialog dialog(m_host.window);
    const QString file = desk_setting_file();
    dialog.set_setting(read_desk_setting(file));
    const QString environment = qEnvironmentVariable("BREVIK_DESK").trimmed();
    if (m_override || !environment.isEmpty())
        dialog.set_override(
            QStringLiteral("This start uses the desk given by %1: \"%2\". What you save here "
                           "holds when it is not given.")
                .arg(m_override ? QStringLiteral("--desk") : QStringLiteral("BREVIK_DESK"),
                     m_override ? *m_override : environment));
    if (platform::Dialogs::show_modal(&dialog) != QDialog::Accepted)
        return;
    if (const platform::Result saved = save_desk_setting(file, dialog.setting()); !saved) {
        platform::Dialogs::message(m_host.window, QStringLiteral("Desk"),
                                   QStringLiteral("The desk could not be saved: ") + saved.error,
                                   platform::MsgIcon::Error, platform::Ok);
        return;
    }
    start(choose_desk(m_override, qEnvironmentVariable("BREVIK_DESK"), dialog.setting()));
}

// The desk view looks at the open group's tests, over a connection of its own to the
// desk the link was started on.
void DeskMode::show_view() {
    if (!m_view) {
        m_view = std::make_unique<DeskViewWindow>();
        if (m_host.dress && !m_host.values->first_activation)
            m_host.dress(m_view.get());
        connect(m_view.get(), &DeskViewWindow::traderProgressRequested, this,
                &DeskMode::show_trader_progress);
    }
    DeskViewSource source{m_access, m_host.values->current_group_name(), {}};
    store::GroupCatalogue catalogue(*m_host.session);
    for (bool key_tests : {true, false})
        for (const store::TestRow& t : catalogue.tests(key_tests, QStringLiteral("testname"))
                                           .value_or(QList<store::TestRow>()))
            source.tests << DeskTest{t.key, t.name};
    m_view->show_desk(source);
}

// A trader's progress is a window of its own over that trader's runs: the user's own
// progress window stays on the user's history. Its questions are another trader's, so
// it offers no practice of them.
void DeskMode::show_trader_progress(const TraderHistory& history) {
    if (m_trader_progress)
        m_trader_progress->close();
    m_trader_progress.reset();
    m_trader_history = std::make_unique<results::HistoryStore>(history.file);
    m_trader_progress = std::make_unique<ProgressWindow>(*m_trader_history);
    if (m_host.dress && !m_host.values->first_activation)
        m_host.dress(m_trader_progress.get());
    m_trader_progress->setWindowTitle(QStringLiteral("Progress of ") + history.display_name);
    m_trader_progress->offer_practice(false);
    m_trader_progress->show_test(history.group, history.test_key);
}

void DeskMode::publish(const QString& group) {
    m_groups->publish(group);
}

void DeskMode::accept_offer() {
    m_groups->accept_offer();
}

} // namespace desk
