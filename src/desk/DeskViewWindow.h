#pragma once

#include "desk/DeskReading.h"
#include "desk/DeskTableModel.h"

#include <QDialog>
#include <QTemporaryDir>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace platform {
class LatestWork;
} // namespace platform

// What the desk view looks at: the desk, and the group with its tests.
struct DeskViewSource {
    desk::DeskAccess access;
    QString group;
    QList<desk::DeskTest> tests;
};

// The head of desk's view: every trader's figures on each test of the group against the
// test's pass mark, and which combinations the traders press instead of which. The desk
// is read away from the window, which answers meanwhile and says what the desk answered
// when it cannot be read.
class DeskViewWindow : public QDialog {
    Q_OBJECT
public:
    explicit DeskViewWindow(QWidget* parent = nullptr);
    ~DeskViewWindow() override;

    void show_desk(const DeskViewSource& source);
    // Reading a trader's runs for the progress window.
    bool busy() const;

signals:
    // A trader's runs of the group were copied into a history of their own.
    void traderProgressRequested(const desk::TraderHistory& history);
    // Whatever way the window goes: Close, Escape, close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    desk::DeskQuery query() const;
    void refresh(const std::optional<desk::PassMark>& mark = std::nullopt);
    void show_reading(const desk::DeskReading& reading);
    void read_confusions(const desk::DeskQuery& query);
    void fill_confusions(const QList<desk::Confusion>& confusions);
    void fill_mark_tests();
    void show_status(const QString& text);
    bool confusions_shown() const;
    void show_mark();
    void follow_current(const QModelIndex& current);
    void btnSetMarkClick();
    void open_trader(const QModelIndex& index);
    void btnExportClick();
    void btnPrintClick();
    QString title() const;

    DeskViewSource m_source;
    desk::DeskTableModel* m_model = nullptr;
    QStandardItemModel* m_confusions = nullptr;
    platform::LatestWork* m_work = nullptr;
    platform::LatestWork* m_trader_work = nullptr;
    platform::LatestWork* m_confusion_work = nullptr; // after the figures: it takes longer
    QTemporaryDir m_histories; // the traders' histories opened in the progress window
    int m_history_count = 0;
    QString m_summary; // what the status said of the last reading

    QTabWidget* tabDesk = nullptr;
    QComboBox* cmbMode = nullptr;
    QComboBox* cmbDays = nullptr;
    QTableView* grdDesk = nullptr;
    QComboBox* cmbMarkTest = nullptr;
    QDoubleSpinBox* spnRating = nullptr;
    QSpinBox* spnErrorRate = nullptr;
    QPushButton* btnSetMark = nullptr;
    QTableView* grdConfusion = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
};
