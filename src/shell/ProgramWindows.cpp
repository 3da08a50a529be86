/*
 * Builds and owns every program window and connects their signals, standing between the main
 * window and the working windows it hands control to. build() shows a splash, builds the main
 * window and the group switcher, opens the first group, and then builds the remaining windows,
 * moving the splash one step for each window. The main window's first activation calls build_rest
 * again, which then returns at once, and applies the skin to every window built so far. A working
 * window hides the main window while it is up, and its closed signal shows the main window again
 * unless the switcher has ended the program or another window still stands in for it. Each run is
 * described in m_test and m_run, and run_finished keeps it in the history store.
 */
#include "shell/ProgramWindows.h"

#include "authoring/ChoiceTestEditor.h"
#include "authoring/CustomKeyEditor.h"
#include "authoring/CustomKeyWindows.h"
#include "authoring/FilterTestEditor.h"
#include "authoring/QuestionListWindow.h"
#include "authoring/ScenarioWindowLinks.h"
#include "authoring/ScenarioWizard.h"
#include "desk/DeskMode.h"
#include "keys/KeyCaptureDialog.h"
#include "platform/Dialogs.h"
#include "platform/NoticeDialog.h"
#include "platform/Paths.h"
#include "platform/PendingWindow.h"
#include "platform/RandomSource.h"
#include "platform/WindowRules.h"
#include "results/ProgressWindow.h"
#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "run/ScenarioTestWindow.h"
#include "run/TestOptionsDialog.h"
#include "shell/AboutBox.h"
#include "shell/GroupExchange.h"
#include "shell/GroupSwitcher.h"
#include "shell/MainWindow.h"
#include "shell/ProgramVersion.h"
#include "shell/ShellText.h"
#include "shell/Skin.h"
#include "store/GroupCatalogue.h"
#include "store/NewGroupDialog.h"
#include "store/ProgramValues.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <utility>

// The program values are kept here as a member; the main window takes them by const reference, so
// this object must outlive it. Window rules and the default skin folder under the program folder
// are set up before any window exists.
ProgramWindows::ProgramWindows(store::ProgramValues values) : m_values(std::move(values)) {
    platform::WindowRules::install();
    m_values.skin_folder =
        platform::resolve_path(m_values.program_folder, QStringLiteral("Skins/Default/"));
    // Set before the main window opens its first group.
    QObject::connect(&m_session, &store::GroupSession::engineError, [this](const QString& message) {
        // Above the splash while it stays on top during start-up.
        QWidget* over = m_splash ? m_splash.get() : QApplication::activeWindow();
        // With neither a splash nor an active window, the message box gets a null parent.
        platform::Dialogs::message(over, QStringLiteral("Brevik"), message,
                                   platform::MsgIcon::Error, platform::Ok);
    });
    QObject::connect(&m_session, &store::GroupSession::updateFailed, [this] {
        // Update failures are passed on only once the main window exists; any failure reported
        // before then is dropped.
        if (m_main)
            m_main->update_failed_msg();
    });
}

ProgramWindows::~ProgramWindows() = default;

// m_build_progress keeps the callback so that advance() can report each step. build() returns
// false when no first group could be opened, and in that case none of the remaining windows is
// built.
bool ProgramWindows::build(const std::function<void(int)>& progress) {
    m_build_progress = progress;
    // The splash goes whatever happens below.
    m_splash = std::make_unique<AboutBox>(m_values);
    m_splash->show_as_splash();
    const bool built = build_main();
    if (built)
        build_rest();
    // On success build_rest has already dropped the splash; this reset covers the failed path.
    m_splash.reset();
    return built;
}

// Moves to the next entry of shell::splash_steps() and hands its value to the splash and to the
// progress callback. Calls made after the last entry do nothing, so the fourteen calls in
// build_main and build_rest need not match the list's length.
void ProgramWindows::advance() {
    const QList<int> steps = shell::splash_steps();
    if (m_step >= steps.size())
        return;
    // Once build_rest has dropped the splash, only the callback still sees each step.
    if (m_splash)
        m_splash->advance(steps[m_step]);
    if (m_build_progress)
        m_build_progress(steps[m_step]);
    ++m_step;
}

bool ProgramWindows::build_main() {
    // The random source is seeded from the current time in milliseconds, cut down to 32 bits.
    platform::RandomSource::seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    advance();
    m_main = std::make_unique<MainWindow>(m_session, m_values);
    m_groups = std::make_unique<shell::GroupSwitcher>(m_session, m_values, m_main.get());
    wire_groups();
    // If no group opens, build_main returns before the history store, the exchange and desk mode
    // are built, so they stay null.
    if (!m_groups->open_first())
        return false;
    // Opened only when a run is kept or the desk sends: naming it costs nothing.
    m_history = std::make_unique<results::HistoryStore>(
        results::HistoryStore::file_in(m_values.program_folder));
    wire_exchange();
    // The first activation dresses every window: by then they all exist.
    QObject::connect(m_main.get(), &MainWindow::skinRequested, m_main.get(), [this] {
        // Cleared first, so that progress() dresses its own window when it is built later instead
        // of leaving that to this skin pass.
        m_values.first_activation = false;
        build_rest();
        // apply_skin gets only the windows built so far; the progress window is included only if
        // it was already asked for.
        shell::apply_skin(m_values.skin_folder, windows());
    });
    return true;
}

void ProgramWindows::build_rest() {
    // The About box is built last, so its presence means every window here already exists. This
    // keeps the call made at the first activation from building the windows a second time.
    if (m_about)
        return;
    advance();
    m_results = std::make_unique<ResultsWindow>(m_values);
    advance();
    m_key_test = std::make_unique<KeyTestWindow>(m_values);
    advance();
    m_questions = std::make_unique<QuestionListWindow>(m_session, m_values);
    advance();
    m_key_editor = std::make_unique<CustomKeyEditor>(m_session, m_values);
    advance();
    m_choice_editor = std::make_unique<ChoiceTestEditor>(m_session, m_values);
    advance();
    m_filter_editor = std::make_unique<FilterTestEditor>(m_session, m_values);
    advance();
    m_scenario_wizard = std::make_unique<ScenarioWizard>(m_session, m_values);
    advance();
    m_scenario_test = std::make_unique<ScenarioTestWindow>(m_values);
    advance();
    m_new_group = std::make_unique<NewGroupDialog>(m_values);
    advance();
    m_options = std::make_unique<TestOptionsDialog>(m_session, m_values);
    advance();
    m_key_capture = std::make_unique<KeyCaptureDialog>();
    advance();
    m_notice = std::make_unique<NoticeDialog>();
    advance();
    // The splash is dropped before the About box is built, so only one AboutBox exists at a time.
    m_splash.reset();
    m_about = std::make_unique<AboutBox>(m_values);
    // wire() runs once, after every window it connects has been built.
    wire();
}

// Lists the fifteen window slots in a fixed order, main window first, and skips null ones, so
// callers see only the windows built so far.
QList<QWidget*> ProgramWindows::windows() const {
    const QList<QWidget*> all{m_main.get(),          m_results.get(),         m_key_test.get(),
                              m_questions.get(),     m_key_editor.get(),      m_choice_editor.get(),
                              m_filter_editor.get(), m_scenario_wizard.get(), m_scenario_test.get(),
                              m_new_group.get(),     m_options.get(),         m_key_capture.get(),
                              m_notice.get(),        m_about.get(),           m_progress.get()};
    QList<QWidget*> built;
    for (QWidget* w : all)
        if (w)
            built << w;
    return built;
}

QWidget* ProgramWindows::window(const QString& name) {
    // The progress window is built lazily: once the rest exist, asking for it by name builds it.
    // Any other name is matched against objectName, and nullptr is returned when no built window
    // has that name.
    if (name == QLatin1String("frmProgress") && m_about)
        return &progress();
    for (QWidget* w : windows())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The main window shows the groups as the switcher finds them.
void ProgramWindows::wire_groups() {
    MainWindow* main = m_main.get();
    shell::GroupSwitcher* groups = m_groups.get();
    QObject::connect(groups, &shell::GroupSwitcher::groupsListed, main, &MainWindow::show_groups);
    QObject::connect(groups, &shell::GroupSwitcher::groupOpened, main,
                     &MainWindow::show_open_group);
    // When the switcher ends the program, the main window is hidden.
    QObject::connect(groups, &shell::GroupSwitcher::programEnded, main, &QWidget::hide);
    QObject::connect(main, &MainWindow::groupChosen, groups, &shell::GroupSwitcher::open_chosen);
    QObject::connect(main, &MainWindow::groupDeleteRequested, groups,
                     &shell::GroupSwitcher::delete_group);
}

void ProgramWindows::show_main_unless_ended() {
    // Every return to the main window goes through this check, so a window that closes after the
    // program has ended never shows it again.
    if (!m_groups->ended())
        m_main->show();
}

// Shown while the full-screen runner is still mapped, the main window would be placed by
// the window manager beside it rather than where it was left.
void ProgramWindows::show_main_once_closed() {
    // The show is posted to the event loop with zero delay, with the main window as context
    // object, so it runs only after the closing runner is gone.
    QTimer::singleShot(0, m_main.get(), [this] { show_main_unless_ended(); });
}

// A working window takes the main window's place until it closes.
void ProgramWindows::hand_over(QWidget* working_window) {
    working_window->show();
    m_main->hide();
}

// Returns what the notice dialog returns. wire_run treats false from a key runner's notice as a
// step back to the options window.
bool ProgramWindows::show_notice(const platform::Notice& notice) {
    return m_notice->show_notice(notice);
}

void ProgramWindows::wire() {
    wire_main();
    wire_run();
    wire_authoring();
    wire_editors();
    wire_history();
    // A shared handler for senders whose notices need no particular parent; the About box instead
    // passes itself, so its notices open over it.
    const auto notice = [this](const platform::Notice& n) { show_notice(n); };
    QObject::connect(
        m_about.get(), &AboutBox::noticeRequested, m_notice.get(),
        [this](const platform::Notice& n) { m_notice->show_notice(n, m_about.get()); });
    QObject::connect(m_new_group.get(), &NewGroupDialog::noticeRequested, m_notice.get(), notice);
    // A newly created group is opened through the switcher, in the same way as an imported one.
    QObject::connect(m_new_group.get(), &NewGroupDialog::groupCreated, m_groups.get(),
                     &shell::GroupSwitcher::switch_to);
    QObject::connect(m_groups.get(), &shell::GroupSwitcher::noticeRequested, m_notice.get(),
                     notice);
}

void ProgramWindows::wire_main() {
    MainWindow* main = m_main.get();
    QObject::connect(main, &MainWindow::noticeRequested, m_notice.get(),
                     [this](const platform::Notice& n) { show_notice(n); });
    QObject::connect(main, &MainWindow::runRequested, m_options.get(),
                     [this](const store::TestRow& test) {
                         // The chosen test is kept in m_test; wire_run reads its key when the
                         // options dialog starts the run.
                         m_test = test;
                         m_options->open_for(test);
                         m_main->hide();
                     });
    // The editors' mode: 0 a new test, 1 the given test.
    const auto edit = [this](auto* editor, const store::TestRow& test, bool change) {
        // The mode is stored in the editor's dynamic "tag" property before open_for runs.
        editor->setProperty("tag", change ? 1 : 0);
        editor->open_for(test, change);
        m_main->hide();
    };
    QObject::connect(main, &MainWindow::choiceEditRequested, m_choice_editor.get(),
                     [this, edit](const store::TestRow& test, bool change) {
                         edit(m_choice_editor.get(), test, change);
                     });
    QObject::connect(main, &MainWindow::filterEditRequested, m_filter_editor.get(),
                     [this, edit](const store::TestRow& test, bool change) {
                         edit(m_filter_editor.get(), test, change);
                     });
    QObject::connect(main, &MainWindow::questionsRequested, m_questions.get(), [this](int mode) {
        // Mode 0 means custom keys; any other value means scenario questions.
        m_questions->set_list_mode(mode == 0 ? authoring::ListMode::CustomKeys
                                             : authoring::ListMode::Scenarios);
        hand_over(m_questions.get());
    });
    QObject::connect(main, &MainWindow::newGroupRequested, m_new_group.get(), [this] {
        // The dialog gets the current group names each time it opens, so the list is always fresh.
        m_new_group->set_groups(m_main->group_names());
        platform::Dialogs::show_modal(m_new_group.get());
    });
    QObject::connect(main, &MainWindow::aboutRequested, m_about.get(),
                     [this] { platform::Dialogs::show_modal(m_about.get()); });
}

// Import and export need only the main window, so they work from its first moment.
void ProgramWindows::wire_exchange() {
    m_exchange = std::make_unique<shell::GroupExchange>(m_main.get(), m_values.program_folder);
    QObject::connect(m_main.get(), &MainWindow::exportGroupRequested, m_exchange.get(),
                     [this] { m_exchange->export_group(m_main->group_name()); });
    QObject::connect(m_main.get(), &MainWindow::importGroupRequested, m_exchange.get(),
                     [this] { m_exchange->import_group(m_main->group_name()); });
    // Selected and opened as a group the user switches to.
    QObject::connect(m_exchange.get(), &shell::GroupExchange::groupImported, m_groups.get(),
                     [this](const QString& name) { m_groups->switch_to(name); });
    wire_desk();
}

// Desk mode goes through the main window's desk commands and its status bar; installing
// a published group is an import the user asked for.
void ProgramWindows::wire_desk() {
    // DeskHost collects what desk mode may reach: the main window, the values, the session, the
    // history store, the version, and callbacks to install a group and dress a window. The history
    // pointer is valid because build_main creates m_history before calling wire_exchange.
    desk::DeskHost host;
    host.window = m_main.get();
    host.values = &m_values;
    host.session = &m_session;
    host.history = m_history.get();
    host.program_version = shell::program_version();
    host.install_group = [this](const QString& file, const QString& name, const QString& caption) {
        return install_desk_group(file, name, caption);
    };
    host.dress = [](QWidget* window) { shell::dress_windows({window}); };
    m_desk = std::make_unique<desk::DeskMode>(std::move(host));
    MainWindow* main = m_main.get();
    desk::DeskMode* mode = m_desk.get();
    QObject::connect(main, &MainWindow::publishGroupRequested, mode,
                     [this] { m_desk->publish(m_main->group_name()); });
    QObject::connect(main, &MainWindow::deskOfferAccepted, mode, &desk::DeskMode::accept_offer);
    QObject::connect(main, &MainWindow::deskRequested, mode, &desk::DeskMode::edit);
    QObject::connect(main, &MainWindow::deskViewRequested, mode, &desk::DeskMode::show_view);
    QObject::connect(main, &MainWindow::deskPasswordRequested, mode, &desk::DeskMode::ask_password);
    QObject::connect(mode, &desk::DeskMode::offerChanged, main, &MainWindow::show_desk_offer);
    QObject::connect(mode, &desk::DeskMode::stateShown, main, &MainWindow::show_desk_state);
    QObject::connect(mode, &desk::DeskMode::passwordOffered, main,
                     &MainWindow::offer_desk_password);
    QObject::connect(mode, &desk::DeskMode::headChanged, main, &MainWindow::set_desk_head);
    // A group installed from the desk is opened through the switcher.
    QObject::connect(mode, &desk::DeskMode::groupInstalled, m_groups.get(),
                     [this](const QString& name) { m_groups->switch_to(name); });
}

// The open group is closed while its folder is replaced, and opened again when the
// install fails.
platform::Result ProgramWindows::install_desk_group(const QString& file, const QString& name,
                                                    const QString& caption) {
    // taken_name yields an empty string when no group holds the name, and then nothing is closed.
    // For example, if "Physics" is open and the desk installs a group whose name is held by
    // "physics", the names match without regard to case. The open group is then closed, and if the
    // install fails it is reopened as "Physics".
    const QString open = m_values.current_group_name();
    const QString existing = store::GroupArchive::taken_name(m_values.program_folder, name);
    const bool replaces_open =
        !existing.isEmpty() && existing.compare(open, Qt::CaseInsensitive) == 0;
    if (replaces_open)
        m_groups->close_open();
    const platform::Result installed = m_exchange->install_replacing(file, name, caption);
    // On success, nothing is reopened here.
    if (!installed && replaces_open)
        m_groups->switch_to(open);
    return installed;
}

void ProgramWindows::import_group_file(const QString& file) {
    // Does nothing before the exchange exists, which happens when start-up did not get past the
    // first group, or once the program has ended.
    if (m_exchange && !m_groups->ended())
        m_exchange->import_file(file, m_main->group_name());
}

void ProgramWindows::wire_authoring() {
    // The custom key windows and the scenario windows are linked to the question list before any
    // of them is shown.
    authoring::link_custom_key_windows(*m_questions, *m_key_editor, *m_key_capture);
    authoring::link_scenario_windows(*m_questions, *m_scenario_wizard, *m_key_editor,
                                     *m_scenario_test);
    QObject::connect(m_questions.get(), &QuestionListWindow::questionsChanged, m_main.get(),
                     &MainWindow::questions_counted);
    QObject::connect(m_questions.get(), &QuestionListWindow::closed, m_main.get(),
                     [this] { show_main_unless_ended(); });
}

// The test editors check names against the main list and have it refilled after a save.
void ProgramWindows::wire_editors() {
    MainWindow* main = m_main.get();
    // Names are checked against the test list the main window holds at the moment of the check.
    const auto name_exists = [main](const QString& name) { return main->test_name_exists(name); };
    m_choice_editor->set_name_check(name_exists);
    m_filter_editor->set_name_check(name_exists);
    QObject::connect(m_choice_editor.get(), &ChoiceTestEditor::newQuestionRequested,
                     m_key_editor.get(), [this](authoring::ListMode mode) {
                         // Custom keys open the key editor, reset for a new key, as a modal
                         // dialog; any other mode opens the scenario wizard instead.
                         if (mode == authoring::ListMode::CustomKeys) {
                             m_key_editor->set_new();
                             platform::Dialogs::show_modal(m_key_editor.get());
                         } else {
                             platform::Dialogs::show_modal(m_scenario_wizard.get());
                         }
                     });
    // After a save, cmbTestChange has the main window refill its test list.
    QObject::connect(m_choice_editor.get(), &ChoiceTestEditor::saved, main,
                     &MainWindow::cmbTestChange);
    QObject::connect(m_choice_editor.get(), &ChoiceTestEditor::closed, main,
                     [this] { show_main_unless_ended(); });
    QObject::connect(m_filter_editor.get(), &FilterTestEditor::saved, main,
                     &MainWindow::cmbTestChange);
    QObject::connect(m_filter_editor.get(), &FilterTestEditor::closed, main,
                     [this] { show_main_unless_ended(); });
}

void ProgramWindows::wire_run() {
    QObject::connect(
        m_options.get(), &TestOptionsDialog::runRequested, m_key_test.get(),
        [this](const run::RunOptions& options) {
            // Records the run as it starts: the open group, the key of the test kept in m_test,
            // the name taken from the options, the kind ("Keyboard" or "Scenario"), the mode
            // ("Practice" or "Test"), the order flag and the start time. run_finished pairs this
            // record with the result sheet.
            m_run = {m_values.current_group_name(),
                     m_test.key,
                     options.test_name,
                     options.key_test ? QStringLiteral("Keyboard") : QStringLiteral("Scenario"),
                     options.practice ? QStringLiteral("Practice") : QStringLiteral("Test"),
                     options.in_order,
                     QDateTime::currentDateTime()};
            // The key-test flag in the options decides which runner gets the run.
            if (options.key_test)
                m_key_test->start(options);
            else
                m_scenario_test->start(options);
        });
    QObject::connect(m_options.get(), &TestOptionsDialog::questionCountChanged, m_main.get(),
                     &MainWindow::set_question_count);
    // A test that has disappeared from the store makes the main window refill its list.
    QObject::connect(m_options.get(), &TestOptionsDialog::testVanished, m_main.get(),
                     &MainWindow::cmbTestChange);
    QObject::connect(m_options.get(), &TestOptionsDialog::closed, m_main.get(), [this] {
        // The options dialog also closes when a run starts; the main window comes back only if
        // neither runner is visible.
        if (!m_key_test->isVisible() && !m_scenario_test->isVisible())
            show_main_unless_ended();
    });
    // Escape on the instructions backs out of the run to the options it came from.
    QObject::connect(m_key_test.get(), &KeyTestWindow::noticeRequested, m_notice.get(),
                     [this](const platform::Notice& n) {
                         // A true result ends the handling here. Otherwise the options dialog is
                         // shown again and the key runner is closed.
                         if (show_notice(n))
                             return;
                         m_options->show();
                         m_key_test->close();
                     });
    QObject::connect(m_key_test.get(), &KeyTestWindow::finished, m_results.get(),
                     [this](const results::ResultSheet& sheet) { run_finished(sheet); });
    QObject::connect(m_key_test.get(), &KeyTestWindow::closed, m_main.get(), [this] {
        // When the key runner closes, the main window returns only if neither the results nor the
        // options are up.
        if (!m_results->isVisible() && !m_options->isVisible())
            show_main_unless_ended();
    });
    wire_scenario_run();
    QObject::connect(m_results.get(), &ResultsWindow::closed, m_main.get(),
                     [this] { show_main_unless_ended(); });
}

void ProgramWindows::wire_scenario_run() {
    ScenarioTestWindow* runner = m_scenario_test.get();
    QObject::connect(runner, &ScenarioTestWindow::noticeRequested, m_notice.get(),
                     [this](const platform::Notice& n) { show_notice(n); });
    QObject::connect(runner, &ScenarioTestWindow::finished, m_results.get(),
                     [this](const results::ResultSheet& sheet) { run_finished(sheet); });
    // A preview goes back to the wizard that opened it, which is still on the screen.
    QObject::connect(runner, &ScenarioTestWindow::closed, m_main.get(), [this] {
        // Unlike the key runner's close, this path uses the delayed show.
        if (!m_results->isVisible() && !m_scenario_test->preview_mode())
            show_main_once_closed();
    });
}

void ProgramWindows::wire_history() {
    QObject::connect(m_main.get(), &MainWindow::progressRequested, m_main.get(), [this] {
        // The selected test's key is 0 when the list is empty.
        show_progress(m_values.current_group_name(), m_main->selected_test().key);
        m_main->hide();
    });
    QObject::connect(m_results.get(), &ResultsWindow::progressRequested, m_results.get(),
                     [this](const QString& group, int test_key) {
                         // The flag tells the progress window's close handler to bring the results
                         // back instead of the main window.
                         m_results_behind_progress = true;
                         m_results->hide();
                         show_progress(group, test_key);
                     });
}

// The progress window and the charts module it loads are built when first asked for, and
// dressed as the windows built at the start.
ProgressWindow& ProgramWindows::progress() {
    // The window is built on the first call and reused after that.
    if (m_progress)
        return *m_progress;
    // The history store exists here because build_main creates it before anything can ask for
    // progress.
    m_progress = std::make_unique<ProgressWindow>(*m_history);
    // During start-up, before the first activation, dressing is left to the skin pass, which will
    // include this window.
    if (!m_values.first_activation)
        shell::dress_windows({m_progress.get()});
    QObject::connect(m_progress.get(), &ProgressWindow::practiceRequested, m_options.get(),
                     [this](const results::PracticeRequest& request) { practice(request); });
    // Opened from the main window it takes its place; over the results it returns to them.
    QObject::connect(m_progress.get(), &ProgressWindow::closed, m_main.get(), [this] {
        // std::exchange reads the flag and clears it in one step, so the results return only once
        // for each visit made from them.
        if (std::exchange(m_results_behind_progress, false)) {
            m_results->show();
            return;
        }
        // In any other case the main window returns only when no other window is visible.
        for (QWidget* w : windows())
            if (w != m_main.get() && w->isVisible())
                return;
        show_main_unless_ended();
    });
    return *m_progress;
}

// Every finished run is kept once, when its runner announces its end, after its results
// are on the screen; what goes wrong is told in their status line and never stands in the
// way of the results.
void ProgramWindows::run_finished(const results::ResultSheet& sheet) {
    m_results->show_run(sheet, m_run);
    m_history->open();
    // Desk mode is told of the run only when its record was written.
    if (m_history->write_run(results::history_record(sheet, m_run)))
        m_desk->run_kept();
    // Any pending notice is taken from the history store and shown in the results' status line; an
    // empty notice means there is nothing to report.
    const QString notice = m_history->take_notice();
    if (!notice.isEmpty())
        m_results->show_status(notice);
}

void ProgramWindows::start_desk(const desk::DeskSetting& setting) {
    // Requires desk mode, which build_main creates only after a first group has opened.
    m_desk->start(setting);
}

void ProgramWindows::set_desk_override(std::optional<QString> conninfo) {
    m_desk->set_override(std::move(conninfo));
}

desk::DeskLink* ProgramWindows::desk() {
    // The same precondition: m_desk must already have been built.
    return m_desk->link();
}

void ProgramWindows::show_progress(const QString& group, int test_key) {
    // progress() builds the window on first use. It learns the open group before it is asked for
    // the test, whose group comes from the caller and may differ from the open one.
    progress().set_open_group(m_values.current_group_name());
    progress().show_test(group, test_key);
}

// The questions due, through the options window, the runner and the results window like
// any run of the test, and kept in its history.
void ProgramWindows::practice(const results::PracticeRequest& request) {
    // The due question keys are joined with commas; for example, keys 4, 9 and 12 give "4,9,12"
    // with a count of 3. They are stored in m_test as a test row whose last field is true for any
    // kind other than "Scenario".
    QStringList keys;
    for (int key : request.question_keys)
        keys << QString::number(key);
    m_test = store::TestRow{request.test_key, int(keys.size()), request.test_name,
                            keys.join(QLatin1Char(',')), request.kind != QLatin1String("Scenario")};
    // Cleared because the results are closed as well, so closing the progress window must not
    // bring them back.
    m_results_behind_progress = false;
    m_progress->close();
    m_results->close();
    // From here the practice goes through the options dialog like any run, and wire_run's handler
    // takes m_test.key, the test's key from the progress window, into m_run.
    m_options->open_for_practice(m_test);
    m_main->hide();
}
