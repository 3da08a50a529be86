#pragma once

#include "results/HistoryRecord.h"
#include "results/ResultSheet.h"
#include "results/Statistics.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace store {
struct ProgramValues;
}

// The results window: the run's result sheet and the statistics worked out from it, in
// the user's locale; prints the report.
class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ResultsWindow(const store::ProgramValues& values, QWidget* parent = nullptr);

    // Shows the results of a run.
    void show_sheet(const results::ResultSheet& sheet);
    // Shows the results of a run whose history is known, for its progress.
    void show_run(const results::ResultSheet& sheet, const results::RunContext& context);
    // What the user should know besides the results, such as a run the history could not
    // keep; in the status line, until the next results.
    void show_status(const QString& text);
    const results::ResultSheet& sheet() const { return result_sheet; }
    // Where the report page is written before printing.
    static QString report_file();

signals:
    // Whatever way the window goes: Close, Escape, close box.
    void closed();
    // Progress was pressed: the progress of the test just run.
    void progressRequested(const QString& group, int test_key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void btnReportClick();
    void fill_grid();
    void size_columns();
    void window_closed();
    void btnProgressClick();

    results::ResultSheet result_sheet;
    const store::ProgramValues& m_values;
    std::optional<results::RunContext> m_run; // the run shown, when it is known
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
    QPushButton* btnProgress = nullptr;
    QLabel* lblStatus = nullptr;
    results::Statistics m_stats; // as shown since the last activation
};
