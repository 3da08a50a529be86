#pragma once

#include "results/HistoryQuery.h"
#include "results/QuestionFigures.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace platform {
class LatestWork;
}
namespace results {
class HistoryStore;
class ProgressCharts;
class QuestionFiguresLoader;
struct Review;
} // namespace results

// The progress window: how a test's runs went over time, which of its questions cost the
// most time or errors, a practice of the questions due again, and the history as CSV.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(results::HistoryStore& history, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // Shows the window on this test, when the history has it.
    void show_test(const QString& group, int test_key);
    // The group whose questions a practice can ask: the open one.
    void set_open_group(const QString& group);
    // Runs of someone else's are shown without a practice: their questions are not one's own.
    void offer_practice(bool offer);
    // Question figures, and the questions due for a practice, of at least this many answers
    // are worked out away from the window while it goes on answering; fewer are worked out
    // at once, with no flash of waiting.
    void set_background_from(qint64 answers) { m_background_from = answers; }

signals:
    void practiceRequested(const results::PracticeRequest& request);
    // Whatever way the window goes: Close, Escape, close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill_groups();
    void fill_tests();
    void refresh();
    results::HistoryFilter filter() const;
    void show_figures(const QList<results::QuestionFigures>& figures);
    void show_loading();
    void fill_question_table(const QList<results::QuestionFigures>& figures);
    void fill_slowest_chart(const QList<results::QuestionFigures>& figures);
    void save_chart(QWidget* view, const QString& name);
    void btnPracticeClick();
    void request_practice(const results::HistoryFilter& whole, const QList<results::Review>& due);
    void btnExportClick();
    void show_notice();
    void tell_unreadable(const results::ReadFailure& failure);
    void offer_new_history(const results::ReadFailure& failure);
    void enable_practice();

    results::HistoryStore& m_history;
    QList<results::HistoryTest> m_tests; // as read when the groups were filled
    QString m_open_group;
    QString m_wanted_group;
    int m_wanted_test = 0;
    bool m_filling = false;
    bool m_offered_new_history = false;
    bool m_practice_offered = true;
    qint64 m_background_from = 20000;
    results::QuestionFiguresLoader* m_loader = nullptr;
    platform::LatestWork* m_due_work = nullptr;

    QComboBox* cmbGroup = nullptr;
    QComboBox* cmbTest = nullptr;
    QComboBox* cmbMode = nullptr;
    QComboBox* cmbDays = nullptr;
    std::unique_ptr<results::ProgressCharts> m_charts; // chtRuns and chtSlowest
    QTableWidget* grdQuestions = nullptr;
    QPushButton* btnSaveRuns = nullptr;
    QPushButton* btnSaveSlowest = nullptr;
    QPushButton* btnPractice = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblStatus = nullptr;
};
