#pragma once

#include "platform/KeyFilter.h"
#include "platform/Notice.h"
#include "results/ResultSheet.h"
#include "run/PictureLoader.h"
#include "run/RunOptions.h"
#include "run/ScenarioTestRun.h"

#include <QWidget>
#include <array>

class PictureBox;
class QGroupBox;
class QLabel;

namespace run {
struct ScenarioPlan;
}

namespace store {
struct ProgramValues;
}

// The scenario test window: shows each situation with its picture and choices, takes
// the user's keys at window level, before any control, and hands the result sheet on
// at the end. It also previews a single question for the question wizard.
class ScenarioTestWindow : public QWidget, private run::ScenarioTestView {
    Q_OBJECT
public:
    // The questions are those the options window left selected in the session's query;
    // the window's own query on the session's connection looks up the custom keys of
    // key-answer questions.
    explicit ScenarioTestWindow(const store::ProgramValues& values, QWidget* parent = nullptr);
    ~ScenarioTestWindow() override;

    // Shows the window and runs the test with these options.
    void start(const run::RunOptions& options);
    // Shows one question as its author made it; no key is judged, and closing announces
    // closed().
    void show_preview(const run::ScenarioQuestion& question);

    void set_defaults();
    void set_description(int length);

    bool preview_mode() const { return m_preview_mode; }
    const run::ScenarioTestRun& scenario_run() const { return m_run; }
    const results::ResultSheet& result_sheet() const { return m_run.sheet(); }

    static QString picture_missing_note();

signals:
    // The run reached its end, by its last answer or by the time limit; the window then
    // closes.
    void finished(const results::ResultSheet& sheet);
    void noticeRequested(const platform::Notice& notice);
    // Whatever way the window goes: the end of a run, its close box, a run with nothing
    // to ask, the end of a preview.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void take_screen();
    void place_description();
    QSize picture_room() const;
    void FormActivate();
    bool plan_has_questions(const run::ScenarioPlan& plan);
    void show_instructions();
    void take_keyboard();
    void on_key(const platform::KeyStroke& stroke);
    void show_choices(const QStringList& texts);
    void show_picture(const run::ScenarioQuestion& question);
    void fill(const run::ShownQuestion& shown);

    qint64 show_question(const run::ShownQuestion& shown) override;
    void prepare_picture(const run::ScenarioQuestion& next) override;
    void show_error(const QString& text) override;
    void show_reason() override;
    void wrong_answer() override;
    void run_ended(const results::ResultSheet& sheet) override;

    QLabel* lblScenario = nullptr;
    QLabel* lblError = nullptr;
    PictureBox* imgPicture = nullptr;
    QGroupBox* grpChoices = nullptr;
    std::array<QLabel*, 5> lblChoice{};
    std::array<QLabel*, 5> lblChoicetext{};
    QLabel* lblBestkey = nullptr;
    QGroupBox* grpReason = nullptr;
    QLabel* lblReason = nullptr;

    const store::ProgramValues& m_values;
    run::RunOptions m_options;
    run::ScenarioTestRun m_run{*this, this};
    run::PictureLoader m_pictures;
    platform::KeyFilter m_keys;
    bool m_preview_mode = false;
    int m_description_length = 0;
};
