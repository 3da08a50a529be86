#pragma once

#include "store/Command.h"
#include "store/Connection.h"
#include "store/Query.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The main window: the group chooser, the test list of the open group and the menus.
// It owns the one connection to the open group's database with its query and command.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when the create step could not open "General": the program must end.
    bool created() const { return m_created; }
    // True once a critical error ended the program.
    bool ended() const { return m_ended; }

    store::Connection ADOConnection1;
    store::Query ADOQuery1{ADOConnection1};
    store::Command ADOCommand1{ADOConnection1};

    // The test editors' mode: 0 new test, 1 change the selected test.
    int tag = 0;

    // Test list.
    void list_tests(const QString& order);
    void cmbTestChange();
    bool test_name_exists(const QString& name) const;
    QString grid_cell(int column) const;
    void set_grid_cell(int column, const QString& text);
    bool key_tests() const;
    QString kind_text() const;

    // Groups.
    void set_testtype(const QString& name);
    bool open_group(const QString& group);
    void cmbUseChange();
    void DeleteCategory1Click();
    QString group_name() const;
    QStringList group_names() const;

    void update_failed_msg();
    void FormActivate();
    void apply_skin();

    // Commands of the list and the menus, also called by tests.
    void chkKeyClick();
    void btnRunClick();
    void btnNewClick();
    void optNewtestClick();
    void optNewfilterClick();
    void btnModifyClick();
    void btnDeleteClick();
    void ShowHints1Click();
    void CheckWebforUpdatesClick();
    void ReleaseNotes1Click();
    void optCalderinClick();
    void sort_by(const QString& order);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void build_menus();
    void build_popups();
    void handle_unopenable(const QString& group);
    void open_general_after_failure();
    void end_program();
    void set_buttons(bool has_tests);
    void show_working_window(QWidget* window);

    bool m_created = false;
    bool m_ended = false;

    QGroupBox* grpOptions = nullptr;
    QComboBox* cmbUse = nullptr;
    QRadioButton* chkKey = nullptr;
    QRadioButton* chkScenario = nullptr;
    QComboBox* cmbTest = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* grpAvailable = nullptr;
    QTableWidget* grdTests = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;
    QMenu* popNew = nullptr;
    QAction* optNewtest = nullptr;
    QAction* optNewfilter = nullptr;
    QMenu* popSort = nullptr;
    QAction* DeleteCategory1 = nullptr;
    QAction* ShowHints1 = nullptr;
};

extern MainWindow* Form1;
