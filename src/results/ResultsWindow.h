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

    // Shows the results of a run.
    void show_sheet(const results::ResultSheet& sheet);
    const results::ResultSheet& sheet() const { return result_sheet; }
    // Where the report page is written before printing.
    static QString report_file();

signals:
    // Whatever way the window goes: Close, Escape, close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void btnReportClick();
    void fill_grid();
    void window_closed();

    results::ResultSheet result_sheet;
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
    results::Statistics m_stats; // as shown since the last activation
};
