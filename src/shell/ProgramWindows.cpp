#include "shell/ProgramWindows.h"

#include "authoring/ChoiceTestEditor.h"
#include "authoring/CustomKeyEditor.h"
#include "authoring/CustomKeyWindows.h"
#include "authoring/FilterTestEditor.h"
#include "authoring/QuestionListWindow.h"
#include "authoring/ScenarioWizard.h"
#include "keys/KeyCaptureDialog.h"
#include "platform/Dialogs.h"
#include "platform/NoticeDialog.h"
#include "platform/PendingWindow.h"
#include "platform/RandomSource.h"
#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "run/ScenarioTestWindow.h"
#include "run/TestOptionsDialog.h"
#include "shell/AboutBox.h"
#include "shell/MainWindow.h"
#include "shell/ShellText.h"
#include "shell/Skin.h"
#include "store/NewGroupDialog.h"
#include "store/ProgramValues.h"

#include <QApplication>
#include <QDateTime>

ProgramWindows::ProgramWindows() {
    // Set before the main window opens its first group.
    QObject::connect(&m_session, &store::GroupSession::engineError, [](const QString& message) {
        platform::Dialogs::message(QApplication::activeWindow(), QStringLiteral("Brevik"), message,
                                   platform::MsgIcon::Error, platform::Ok);
    });
    QObject::connect(&m_session, &store::GroupSession::updateFailed, [this] {
        if (m_main)
            m_main->update_failed_msg();
    });
}

ProgramWindows::~ProgramWindows() = default;

bool ProgramWindows::build(const std::function<void(int)>& progress) {
    platform::RandomSource::seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    const QList<int> steps = shell::splash_steps();
    int step = 0;
    // The splash goes whatever happens below.
    auto splash = std::make_unique<AboutBox>();
    splash->show_as_splash();
    auto advance = [&] {
        splash->advance(steps[step]);
        if (progress)
            progress(steps[step]);
        ++step;
    };
    advance();
    m_main = std::make_unique<MainWindow>(m_session);
    if (!m_main->created())
        return false;
    advance();
    m_results = std::make_unique<ResultsWindow>();
    advance();
    m_key_test = std::make_unique<KeyTestWindow>(m_session);
    advance();
    m_questions = std::make_unique<QuestionListWindow>(m_session);
    advance();
    m_key_editor = std::make_unique<CustomKeyEditor>(m_session);
    advance();
    m_choice_editor = std::make_unique<ChoiceTestEditor>(m_session);
    advance();
    m_filter_editor = std::make_unique<FilterTestEditor>(m_session);
    advance();
    m_scenario_wizard = std::make_unique<ScenarioWizard>();
    advance();
    m_scenario_test = std::make_unique<ScenarioTestWindow>(m_session);
    advance();
    m_new_group = std::make_unique<NewGroupDialog>();
    advance();
    m_options = std::make_unique<TestOptionsDialog>(m_session);
    advance();
    m_key_capture = std::make_unique<KeyCaptureDialog>();
    advance();
    m_notice = std::make_unique<NoticeDialog>();
    advance();
    splash.reset();
    m_about = std::make_unique<AboutBox>();
    wire();
    return true;
}

QList<QWidget*> ProgramWindows::windows() const {
    const QList<QWidget*> all{m_main.get(),          m_results.get(),
                              m_key_test.get(),      m_questions.get(),
                              m_key_editor.get(),    m_choice_editor.get(),
                              m_filter_editor.get(), m_scenario_wizard.get(),
                              m_scenario_test.get(), m_new_group.get(),
                              m_options.get(),       m_key_capture.get(),
                              m_notice.get(),        m_about.get()};
    QList<QWidget*> built;
    for (QWidget* w : all)
        if (w)
            built << w;
    return built;
}

QWidget* ProgramWindows::window(const QString& name) const {
    for (QWidget* w : windows())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

void ProgramWindows::show_main_unless_ended() {
    if (!m_main->ended())
        m_main->show();
}

// A working window takes the main window's place until it closes.
void ProgramWindows::hand_over(QWidget* working_window) {
    working_window->show();
    m_main->hide();
}

void ProgramWindows::show_notice(const platform::Notice& notice) {
    m_notice->show_notice(notice);
}

void ProgramWindows::wire() {
    wire_main();
    wire_run();
    wire_authoring();
    wire_editors();
    const auto notice = [this](const platform::Notice& n) { show_notice(n); };
    QObject::connect(m_about.get(), &AboutBox::noticeRequested, m_notice.get(), notice);
    QObject::connect(m_new_group.get(), &NewGroupDialog::noticeRequested, m_notice.get(), notice);
    QObject::connect(m_new_group.get(), &NewGroupDialog::groupCreated, m_main.get(),
                     [this](const QString& name) {
                         m_main->set_testtype(name);
                         m_main->cmbUseChange();
                     });
}

void ProgramWindows::wire_main() {
    MainWindow* main = m_main.get();
    QObject::connect(main, &MainWindow::noticeRequested, m_notice.get(),
                     [this](const platform::Notice& n) { show_notice(n); });
    QObject::connect(main, &MainWindow::skinRequested, main,
                     [this] { shell::apply_skin(app::skin_folder, windows()); });
    QObject::connect(main, &MainWindow::runRequested, m_options.get(),
                     [this](const store::TestRow& test) {
                         m_options->open_for(test);
                         m_main->hide();
                     });
    // The editors' mode: 0 a new test, 1 the given test.
    const auto edit = [this](auto* editor, const store::TestRow& test, bool change) {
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
        m_questions->set_list_mode(mode == 0 ? authoring::ListMode::CustomKeys
                                             : authoring::ListMode::Scenarios);
        hand_over(m_questions.get());
    });
    QObject::connect(main, &MainWindow::newGroupRequested, m_new_group.get(), [this] {
        m_new_group->set_groups(m_main->group_names());
        platform::Dialogs::show_modal(m_new_group.get());
    });
    QObject::connect(main, &MainWindow::aboutRequested, m_about.get(),
                     [this] { platform::Dialogs::show_modal(m_about.get()); });
}

void ProgramWindows::wire_authoring() {
    authoring::link_custom_key_windows(*m_questions, *m_key_editor, *m_key_capture);
    // Scenario questions are made in the wizard.
    const auto wizard = [this](authoring::ListMode mode) {
        if (mode == authoring::ListMode::Scenarios)
            platform::Dialogs::show_modal(m_scenario_wizard.get());
    };
    QObject::connect(m_questions.get(), &QuestionListWindow::newRequested, m_scenario_wizard.get(),
                     wizard);
    QObject::connect(
        m_questions.get(), &QuestionListWindow::modifyRequested, m_scenario_wizard.get(),
        [wizard](authoring::ListMode mode, const authoring::QuestionRow&) { wizard(mode); });
    QObject::connect(m_questions.get(), &QuestionListWindow::questionsChanged, m_main.get(),
                     &MainWindow::questions_counted);
    QObject::connect(m_questions.get(), &QuestionListWindow::closed, m_main.get(),
                     [this] { show_main_unless_ended(); });
}

// The test editors check names against the main list and have it refilled after a save.
void ProgramWindows::wire_editors() {
    MainWindow* main = m_main.get();
    const auto name_exists = [main](const QString& name) { return main->test_name_exists(name); };
    m_choice_editor->set_name_check(name_exists);
    m_filter_editor->set_name_check(name_exists);
    QObject::connect(m_choice_editor.get(), &ChoiceTestEditor::newQuestionRequested,
                     m_key_editor.get(), [this](authoring::ListMode mode) {
                         if (mode == authoring::ListMode::CustomKeys) {
                             m_key_editor->set_new();
                             platform::Dialogs::show_modal(m_key_editor.get());
                         } else {
                             platform::Dialogs::show_modal(m_scenario_wizard.get());
                         }
                     });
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
    QObject::connect(m_options.get(), &TestOptionsDialog::runRequested, m_key_test.get(),
                     [this](const run::RunOptions& options) {
                         if (options.key_test)
                             m_key_test->start(options);
                         else
                             m_scenario_test->start(options);
                     });
    QObject::connect(m_options.get(), &TestOptionsDialog::questionCountChanged, m_main.get(),
                     &MainWindow::set_question_count);
    QObject::connect(m_options.get(), &TestOptionsDialog::closed, m_main.get(), [this] {
        if (!m_key_test->isVisible() && !m_scenario_test->isVisible())
            show_main_unless_ended();
    });
    QObject::connect(m_key_test.get(), &KeyTestWindow::noticeRequested, m_notice.get(),
                     [this](const platform::Notice& n) { show_notice(n); });
    QObject::connect(m_key_test.get(), &KeyTestWindow::finished, m_results.get(),
                     &ResultsWindow::show_sheet);
    QObject::connect(m_key_test.get(), &KeyTestWindow::closed, m_main.get(), [this] {
        if (!m_results->isVisible())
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
                     &ResultsWindow::show_sheet);
    // A preview goes back to the wizard that opened it, which is still on the screen.
    QObject::connect(runner, &ScenarioTestWindow::closed, m_main.get(), [this] {
        if (!m_results->isVisible() && !m_scenario_test->preview_mode())
            show_main_unless_ended();
    });
}
