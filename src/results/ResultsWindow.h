#pragma once

#include "results/ResultSheet.h"
#include "results/Statistics.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// The results window: the run's result sheet and the statistics worked out from it;
// prints the report.
class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ResultsWindow(QWidget* parent = nullptr);

    results::ResultSheet result_sheet;

    void FormActivate();
    void btnReportClick();
    // Where the report page is written before printing.
    static QString report_file();

    QLabel* lblTestname = nullptr;
    QLabel* lblRun = nullptr;
    QLabel* lblRating = nullptr;
    QLabel* lblTests = nullptr;
    QLabel* lblAnswer = nullptr;
    QLabel* lblCorrect = nullptr;
    QLabel* lblAverage = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblElapsed = nullptr;
    QLabel* lblErrors = nullptr;
    QLabel* lblBest = nullptr;
    QLabel* lblWorst = nullptr;
    QLabel* lblMost = nullptr;
    QLabel* lblQuestionsmin = nullptr;
    QTableWidget* lstReport = nullptr;
    QPushButton* btnReport = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fill_grid();

    results::Statistics m_stats; // as shown since the last activation
};

extern ResultsWindow* frmReport;
