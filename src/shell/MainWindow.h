#pragma once

#include "platform/Notice.h"
#include "store/TestRow.h"

#include <QMainWindow>
#include <QPoint>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class TestListModel;

namespace store {
struct ProgramValues;
class Connection;
class GroupCatalogue;
class GroupSession;
struct Message;
} // namespace store

// The main window: the group chooser, the test list of the open group and the menus.
// It shows the groups and the open group it is told of. What the user asks for (another
// group, run, edit, new group, About) it announces; the windows' owner answers.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(store::GroupSession& session, const store::ProgramValues& values,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The desk's state in the status bar; empty text hides it (no desk).
    void show_desk_state(const QString& text, const QString& detail);
    // The desk label offers to enter the desk's password (a link, by mouse or Tab and Enter)
    // while the desk wants one; taking the offer announces deskPasswordRequested.
    void offer_desk_password(bool offer);
    // Whether the desk took this login as a head of desk: its menu items are offered then.
    void set_desk_head(bool head);
    // A group the desk offers, in the status bar; empty text hides it. Disabled while it is
    // being installed.
    void show_desk_offer(const QString& text, const QString& detail, bool enabled = true);

    // Test list.
    void list_tests(const QString& order);
    // The order the list was last filled in, as an ORDER BY clause.
    QString sort_order() const { return m_sort_order; }
    void cmbTestChange();
    bool test_name_exists(const QString& name) const;
    // The selected test, or a row with key 0 when the list has none.
    store::TestRow selected_test() const;
    // A filter test's stored count changed: the list shows it.
    void set_question_count(int key, int count);
    bool key_tests() const;
    QString kind_text() const;

    // Groups.
    void show_groups(const QStringList& names, const QString& chosen);
    // The open group's tests, in the list; "General" cannot be deleted.
    void show_open_group(const QString& name);
    QString group_name() const;
    QStringList group_names() const;

    void update_failed_msg();
    // The question list holds `count` questions: from three on, tests can be made.
    void questions_counted(int count);

signals:
    // Another group picked in the group list, or the open one to be deleted.
    void groupChosen(const QString& name);
    void groupDeleteRequested(const QString& name);
    void runRequested(const store::TestRow& test);
    // A test editor for a new test of the listed kind (change false) or for the given one.
    void choiceEditRequested(const store::TestRow& test, bool change);
    void filterEditRequested(const store::TestRow& test, bool change);
    // The question list: custom keys (0) or scenario questions (1).
    void questionsRequested(int list_mode);
    void newGroupRequested();
    // Test Groups menu: Import Test Group, Export Current Test Group.
    void importGroupRequested();
    void exportGroupRequested();
    // Test Groups > Publish Test Group to Desk..., offered to a head of desk.
    void publishGroupRequested();
    // The status bar's desk group offer was clicked.
    void deskOfferAccepted();
    void aboutRequested();
    void progressRequested();
    // Options > Desk...
    void deskRequested();
    // Options > Desk View..., offered to a head of desk.
    void deskViewRequested();
    // The desk label's offer to enter the desk's password was taken.
    void deskPasswordRequested();
    void noticeRequested(const platform::Notice& notice);
    // At the first activation, before the welcome notice.
    void skinRequested();
    void closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormActivate();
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
    void build_controls();
    void build_menus();
    void build_popups();
    void fit_minimum_size();
    bool selected_key_sound();
    void set_buttons(bool has_tests);
    store::TestRow new_test() const;

    store::GroupSession& m_session;
    const store::ProgramValues& m_values;
    QString m_sort_order = QStringLiteral("testname ASC");
    store::GroupCatalogue& m_catalogue;
    bool m_activation_queued = false;
    // Where the window was when it last stepped aside (its client area's corner).
    std::optional<QPoint> m_left_at;

    QGroupBox* grpOptions = nullptr;
    QComboBox* cmbUse = nullptr;
    QRadioButton* chkKey = nullptr;
    QRadioButton* chkScenario = nullptr;
    QComboBox* cmbTest = nullptr;
    QLabel* Image1 = nullptr;
    QList<QAction*> m_head_items; // offered only to a head of desk
    QLabel* lblDesk = nullptr; // the desk's state, in the status bar; hidden without a desk
    QPushButton* btnDeskOffer = nullptr; // a newer desk group; hidden without one
    QString m_desk_text;
    bool m_desk_password_offered = false;
    QGroupBox* grpAvailable = nullptr;
    QTableView* grdTests = nullptr;
    TestListModel* m_tests = nullptr;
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
