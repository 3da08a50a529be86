#pragma once

#include "platform/KeyFilter.h"
#include "platform/Notice.h"
#include "results/ResultSheet.h"
#include "run/KeyTestRun.h"

#include <QWidget>

class QLabel;

namespace store {
struct ProgramValues;
}

// The key test window: shows custom key names and takes the user's combinations at
// window level, before any control. The questions are those the options window left
// selected in the session's query.
class KeyTestWindow : public QWidget, private run::KeyTestView {
    Q_OBJECT
public:
    explicit KeyTestWindow(const store::ProgramValues& values, QWidget* parent = nullptr);
    ~KeyTestWindow() override;

    // Shows the window and runs the test with these options.
    void start(const run::RunOptions& options);
    // The time limit's timer handler.
    void Timer1Timer();

    const run::KeyTestRun& key_run() const { return m_run; }
    // The sheet of the current or last run.
    const results::ResultSheet& sheet() const { return m_run.sheet(); }

signals:
    // The run reached its end (all questions or the time limit); the window then closes.
    void finished(const results::ResultSheet& sheet);
    void noticeRequested(const platform::Notice& notice);
    // Whatever way the window goes: the end of a run, its close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormActivate();
    void layout_for_screen();
    QList<run::KeyEntry> question_entries();
    void show_instructions();
    void on_key(const platform::KeyStroke& stroke);

    void show_question(int number, int total, const QString& question) override;
    void show_help(const QString& text) override;
    void wrong_answer() override;
    void run_ended(const results::ResultSheet& sheet) override;

    const store::ProgramValues& m_values;
    run::RunOptions m_options;
    run::KeyTestRun m_run{*this, this};
    platform::KeyFilter m_keys;
    QLabel* lblTest = nullptr;
    QLabel* lblError = nullptr;
    QLabel* lblTestName = nullptr;
};
