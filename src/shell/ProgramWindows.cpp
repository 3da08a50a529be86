#include "shell/ProgramWindows.h"

#include "authoring/ChoiceTestEditor.h"
#include "authoring/CustomKeyEditor.h"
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
    m_questions = std::make_unique<QuestionListWindow>();
    advance();
    m_key_editor = std::make_unique<CustomKeyEditor>();
    advance();
    m_choice_editor = std::make_unique<ChoiceTestEditor>();
    advance();
    m_filter_editor = std::make_unique<FilterTestEditor>();
    advance();
    m_scenario_wizard = std::make_unique<ScenarioWizard>();
    advance();
    m_scenario_test = std::make_unique<ScenarioTestWindow>();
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
    const auto notice = [this](const platform::Notice& n) { show_notice(n); };
    QObject::connect(m_about.get(), &AboutBox::noticeRequested, m_notice.get(), notice);
    QObject::connect(m_new_group.get(), &NewGroupDialog::noticeRequested, m_notice.get(), notice);
    QObject::connect(m_new_group.get(), &NewGroupDialog::groupCreated, m_main.get(),
                     [this](const QString& name) {
                         m_main->set_testtype(name);
                         m_main->cmbUseChange();
                     });
    // The working windows opened from the main window give it back when they close;
    // the modal ones return to whoever opened them.
    for (PendingWindow* w : {static_cast<PendingWindow*>(m_questions.get()),
                             static_cast<PendingWindow*>(m_choice_editor.get()),
                             static_cast<PendingWindow*>(m_filter_editor.get()),
                             static_cast<PendingWindow*>(m_scenario_test.get())})
        QObject::connect(w, &PendingWindow::closed, m_main.get(),
                         [this] { show_main_unless_ended(); });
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
    const auto edit = [this](QWidget* editor, bool change) {
        // The editors' mode: 0 a new test, 1 the given test.
        editor->setProperty("tag", change ? 1 : 0);
        hand_over(editor);
    };
    QObject::connect(
        main, &MainWindow::choiceEditRequested, m_choice_editor.get(),
        [this, edit](const store::TestRow&, bool change) { edit(m_choice_editor.get(), change); });
    QObject::connect(
        main, &MainWindow::filterEditRequested, m_filter_editor.get(),
        [this, edit](const store::TestRow&, bool change) { edit(m_filter_editor.get(), change); });
    QObject::connect(main, &MainWindow::questionsRequested, m_questions.get(), [this](int mode) {
        m_questions->setProperty("tag", mode);
        hand_over(m_questions.get());
    });
    QObject::connect(main, &MainWindow::newGroupRequested, m_new_group.get(), [this] {
        m_new_group->set_groups(m_main->group_names());
        platform::Dialogs::show_modal(m_new_group.get());
    });
    QObject::connect(main, &MainWindow::aboutRequested, m_about.get(),
                     [this] { platform::Dialogs::show_modal(m_about.get()); });
}

void ProgramWindows::wire_run() {
    QObject::connect(m_options.get(), &TestOptionsDialog::runRequested, m_key_test.get(),
                     [this](const run::RunOptions& options) {
                         if (options.key_test)
                             m_key_test->start(options);
                         else
                             m_scenario_test->show();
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
    QObject::connect(m_results.get(), &ResultsWindow::closed, m_main.get(),
                     [this] { show_main_unless_ended(); });
}
