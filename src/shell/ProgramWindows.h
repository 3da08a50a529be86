#pragma once

#include "platform/Notice.h"
#include "store/GroupSession.h"

#include <QList>
#include <functional>
#include <memory>

class AboutBox;
class ChoiceTestEditor;
class CustomKeyEditor;
class FilterTestEditor;
class KeyCaptureDialog;
class KeyTestWindow;
class MainWindow;
class NewGroupDialog;
class NoticeDialog;
class QuestionListWindow;
class QWidget;
class ResultsWindow;
class ScenarioTestWindow;
class ScenarioWizard;
class TestOptionsDialog;

// Every window of the program, each built once in the start-up order, and the open
// group's session they share. The windows announce what happened; this is the one
// place that decides which window shows next.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Builds the windows behind a splash whose progress bar moves before each step.
    // False when the main window could not open "General". `progress` sees each step's
    // advance.
    bool build(const std::function<void(int)>& progress = {});

    // In start-up order; only those built so far.
    QList<QWidget*> windows() const;
    // A window by its name ("Form1", "frmTest", ...), or null.
    QWidget* window(const QString& name) const;

    store::GroupSession& session() { return m_session; }
    MainWindow& main() { return *m_main; }

private:
    void wire();
    void wire_main();
    void wire_run();
    void wire_authoring();
    void wire_editors();
    void wire_scenario_run();
    void hand_over(QWidget* working_window);
    void show_main_unless_ended();
    void show_notice(const platform::Notice& notice);

    store::GroupSession m_session;
    std::unique_ptr<MainWindow> m_main;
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
};
