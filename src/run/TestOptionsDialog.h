#pragma once

#include "run/RunOptions.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The options of one run of the selected test: how many questions, practice or test,
// and an optional time limit. Activation selects the test's questions into the main
// window's query, which the runner then reads.
class TestOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TestOptionsDialog(QWidget* parent = nullptr);

    void FormActivate();
    void cmbTypeChange();
    void cmbTesttypeChange();
    void cmbLimitChange();
    void btnRunClick();

    bool in_order() const { return m_in_order; }
    QString test_text() const { return m_test_text; }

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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool select_questions();
    bool refresh_numtests();
    void set_run_order();

    QString m_test_text;
    bool m_in_order = false;
};

extern TestOptionsDialog* frmTestoptions;
