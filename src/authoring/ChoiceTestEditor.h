#pragma once

#include "authoring/QuestionRow.h"
#include "store/ChoiceList.h"
#include "store/TestRow.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QuestionSortMenu;

namespace store {
struct ProgramValues;
class GroupSession;
}

// A test made of questions the user picks one by one from the available list, in an
// order the user can arrange; the run order is kept in the group's category.cfg.
class ChoiceTestEditor : public QDialog {
    Q_OBJECT
public:
    explicit ChoiceTestEditor(store::GroupSession& session, const store::ProgramValues& values,
                              QWidget* parent = nullptr);

    // Shows the window for a new test of the test's kind, or to change the given test.
    void open_for(const store::TestRow& test, bool change);
    // The main list's duplicate-name test (test_name_exists).
    void set_name_check(std::function<bool(const QString&)> name_exists);

signals:
    // New Question: the question editor of the list mode is to be shown modally now;
    // the available list is refilled when this returns.
    void newQuestionRequested(authoring::ListMode mode);
    // A test was inserted or updated.
    void saved();
    // Whatever way the window goes: Save, Cancel, close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    QWidget* build_selected_frame();
    void FormActivate();
    authoring::ListMode list_mode() const;
    void set_kind_texts();
    void fill_available();
    void read_back();
    void set_entries(const QList<store::ChoiceEntry>& entries);
    QList<store::ChoiceEntry> entries() const;
    void set_entry_buttons(bool on);
    void show_order_buttons();
    void grdCustomClick(int row);
    void grdSelectedClick(int row);
    void move_entry(int step);
    void btnDeleteClick();
    void cmbTesttypeChange();
    void btnNewClick();
    void sort_by(const QString& order);
    void refuse(const QString& text, QWidget* focus);
    void btnSaveClick();
    bool write_test(bool& inserted);
    int saved_test_key(bool inserted);
    void store_run_order(int key);

    const store::ProgramValues& m_values;
    store::GroupSession& m_session;
    store::TestRow m_test;
    bool m_change = false;
    QString m_opening_name;
    QString m_sort_order;
    std::function<bool(const QString&)> m_name_exists;

    QLineEdit* txtName = nullptr;
    QComboBox* cmbTesttype = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QTableWidget* grdSelected = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnDelete = nullptr;
    QGroupBox* grpCustom = nullptr;
    QTableWidget* grdCustom = nullptr;
    QuestionSortMenu* PopupMenu1 = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
};
