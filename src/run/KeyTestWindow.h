#pragma once

#include "platform/KeyFilter.h"
#include "run/KeyTestRun.h"

#include <QWidget>

class QLabel;
class QTimer;

// The key test window: shows custom key names and takes the user's combinations at
// window level, before any control.
class KeyTestWindow : public QWidget, private run::KeyTestView {
    Q_OBJECT
public:
    explicit KeyTestWindow(QWidget* parent = nullptr);
    ~KeyTestWindow() override;

    void set_run(const run::RunOptions& options) { m_options = options; }
    void FormActivate();
    void Timer1Timer();

    run::KeyTestRun& key_run() { return m_run; }

    QLabel* lblTest = nullptr;
    QLabel* lblError = nullptr;
    QLabel* lblTestName = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layout_for_screen();
    QStringList question_entries();
    void show_instructions();
    void on_key(const platform::KeyStroke& stroke);

    void show_question(int number, int total, const QString& question) override;
    void show_help(const QString& text) override;
    void wrong_answer() override;
    void record_answer(int number, const QString& question, const QString& time,
                       const QString& errors, const QString& expected,
                       const QString& details) override;
    void run_ended(const QString& elapsed) override;

    run::RunOptions m_options;
    run::KeyTestRun m_run{*this};
    platform::KeyFilter m_keys;
    bool m_results_shown = false;
};

extern KeyTestWindow* frmTest;
