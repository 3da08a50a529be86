#pragma once

#include "run/RunOptions.h"
#include "store/TestRow.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace store {
class GroupCatalogue;
struct ProgramValues;
class GroupSession;
} // namespace store

// The options of one run of a test: how many questions, practice or test, and an
// optional time limit. Activation selects the test's questions, which go to the runner
// with the options.
class TestOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TestOptionsDialog(store::GroupSession& session, const store::ProgramValues& values,
                               QWidget* parent = nullptr);

    // Shows the window for this test.
    void open_for(const store::TestRow& test);
    // Shows the window for a practice of some of a test's questions: the row's stored
    // set is their keys, asked instead of the test's own set.
    void open_for_practice(const store::TestRow& test);

    // How many questions the test's set selected when the window opened.
    int question_count() const;

signals:
    // Run was pressed with acceptable options; the window closes next.
    void runRequested(const run::RunOptions& options);
    // A filter test now selects this many questions; the stored count was updated.
    void questionCountChanged(int key, int count);
    // The test is no longer in the database; the list that offered it is out of date.
    void testVanished();
    // Whatever way the window goes: Run, Cancel, Escape, close box, a refused start.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void cmbTypeChange();
    void cmbTesttypeChange();
    void cmbLimitChange();
    void btnRunClick();
    bool select_questions();
    bool refresh_numtests();
    void set_run_order();
    void show_run_count();

    const store::ProgramValues& m_values;
    store::GroupCatalogue& m_catalogue;
    store::TestRow m_test;
    run::RunOptions m_options; // the selected questions, until Run completes them
    QString m_test_text;
    bool m_in_order = false;
    bool m_practice_set = false; // the row's own set, not the stored test's

    QLabel* lblRunas = nullptr;
    QComboBox* cmbType = nullptr;
    QSpinBox* txtTimes = nullptr;
    QLabel* lblTests = nullptr;
    QComboBox* cmbTesttype = nullptr;
    QGroupBox* grpLimit = nullptr;
    QSpinBox* txtLimit = nullptr;
    QComboBox* cmbLimit = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
};
