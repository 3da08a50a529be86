#pragma once

#include "desk/DeskSetting.h"
#include "platform/Notice.h"
#include "platform/Result.h"
#include "results/HistoryQuery.h"
#include "results/HistoryRecord.h"
#include "results/HistoryStore.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/TestRow.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace shell {
class GroupSwitcher;
}

class AboutBox;
class ChoiceTestEditor;
class CustomKeyEditor;
class FilterTestEditor;
class KeyCaptureDialog;
class KeyTestWindow;
class MainWindow;
class NewGroupDialog;
class NoticeDialog;
class ProgressWindow;
class QuestionListWindow;
class QWidget;
class ResultsWindow;
class ScenarioTestWindow;
class ScenarioWizard;
class TestOptionsDialog;

namespace shell {
class GroupExchange;
}
namespace desk {
class DeskLink;
class DeskMode;
} // namespace desk

// Every window of the program, each built once in the start-up order, the open group's
// session they share and the program-wide values they read. The windows announce what
// happened; this is the one place that decides which window shows next.
class ProgramWindows {
public:
    explicit ProgramWindows(store::ProgramValues values);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Builds the windows behind a splash whose progress bar moves before each step.
    // False when the main window could not open "General". `progress` sees each step's
    // advance.
    bool build(const std::function<void(int)>& progress = {});
    // The quick start: only the main window, without a splash. The other windows follow
    // at the main window's first activation, after its first paint, in the same order.
    bool build_main();

    // In start-up order; only those built so far.
    QList<QWidget*> windows() const;
    // A window by its name ("Form1", "frmTest", ...), or null. Asking for the progress
    // window once the start is over builds it.
    QWidget* window(const QString& name);

    store::GroupSession& session() { return m_session; }
    // Imports a group archive (command line, a later start, a double click) and opens
    // the imported group.
    void import_group_file(const QString& file);
    store::ProgramValues& values() { return m_values; }
    // Sends runs to the desk the setting names from now on; none when its connection is
    // empty. Returns at once: connecting happens on the desk link's own thread.
    void start_desk(const desk::DeskSetting& setting);
    // --desk of the command line, which holds over the saved setting for this start.
    void set_desk_override(std::optional<QString> conninfo);
    desk::DeskLink* desk();
    MainWindow& main() { return *m_main; }
    shell::GroupSwitcher& groups() { return *m_groups; }

private:
    void advance();
    void build_rest();
    void wire();
    void wire_groups();
    void wire_main();
    void wire_exchange();
    void wire_run();
    void wire_authoring();
    void wire_editors();
    void wire_scenario_run();
    void hand_over(QWidget* working_window);
    void show_main_unless_ended();
    void show_main_once_closed();
    bool show_notice(const platform::Notice& notice);
    void wire_history();
    void run_finished(const results::ResultSheet& sheet);
    void wire_desk();
    platform::Result install_desk_group(const QString& file, const QString& name,
                                        const QString& caption);
    ProgressWindow& progress();
    void show_progress(const QString& group, int test_key);
    void practice(const results::PracticeRequest& request);

    store::ProgramValues m_values;
    store::GroupSession m_session;
    std::unique_ptr<results::HistoryStore> m_history;
    store::TestRow m_test;     // the test being run
    results::RunContext m_run; // and how
    // The results window stays on top of every window, so it steps aside while the
    // progress window is open over it, and comes back when that closes.
    bool m_results_behind_progress = false;
    std::function<void(int)> m_build_progress;
    int m_step = 0;
    std::unique_ptr<AboutBox> m_splash;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<shell::GroupExchange> m_exchange;
    std::unique_ptr<shell::GroupSwitcher> m_groups;
    std::unique_ptr<ResultsWindow> m_results;
    std::unique_ptr<KeyTestWindow> m_key_test;
    std::unique_ptr<QuestionListWindow> m_questions;
    std::unique_ptr<CustomKeyEditor> m_key_editor;
    std::unique_ptr<ChoiceTestEditor> m_choice_editor;
    std::unique_ptr<FilterTestEditor> m_filter_editor;
    std::unique_ptr<ScenarioWizard> m_scenario_wizard;
    std::unique_ptr<ScenarioTestWindow> m_scenario_test;
    std::unique_ptr<NewGroupDialog> m_new_group;
    std::unique_ptr<TestOptionsDialog> m_options;
    std::unique_ptr<KeyCaptureDialog> m_key_capture;
    std::unique_ptr<NoticeDialog> m_notice;
    std::unique_ptr<AboutBox> m_about;
    std::unique_ptr<ProgressWindow> m_progress;
    std::unique_ptr<desk::DeskMode> m_desk;
};
