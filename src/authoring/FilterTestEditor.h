#pragma once

#include "store/FilterClause.h"
#include "store/TestRow.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace store {
struct ProgramValues;
class GroupSession;
}

// A test defined by category and subcategory criteria instead of a list of questions.
// The criteria are stored as a filter clause, so the test follows later changes of the
// questions.
class FilterTestEditor : public QDialog {
    Q_OBJECT
public:
    explicit FilterTestEditor(store::GroupSession& session, const store::ProgramValues& values,
                              QWidget* parent = nullptr);

    // Shows the window for a new test of the test's kind, or to change the given test.
    void open_for(const store::TestRow& test, bool change);
    // The main list's duplicate-name test (test_name_exists).
    void set_name_check(std::function<bool(const QString&)> name_exists);

signals:
    // A test was inserted or updated.
    void saved();
    // Whatever way the window goes: Save, Cancel, Escape, close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build_controls();
    void FormActivate();
    void fill_values(QListWidget* list, const QString& column);
    void read_back();
    void select_values(QListWidget* list, const QStringList& values);
    store::FilterChoice current_choice() const;
    bool refuse(const QString& text, QWidget* focus);
    bool check_filter_entries();
    bool build_filter();
    void btnTestClick();
    void btnSaveClick();
    bool write_test(const store::StoredFilter& stored);

    const store::ProgramValues& m_values;
    store::GroupSession& m_session;
    store::TestRow m_test;
    bool m_change = false;
    QString m_opening_name;
    QString m_clause;
    int m_count = 0;
    std::function<bool(const QString&)> m_name_exists;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtName = nullptr;
    QGroupBox* grpCategory = nullptr;
    QComboBox* cmbCategory = nullptr;
    QListWidget* lstCategory = nullptr;
    QGroupBox* grpAnd = nullptr;
    QComboBox* cmbOption = nullptr;
    QLabel* Label12 = nullptr;
    QGroupBox* grpSubcategory = nullptr;
    QComboBox* cmbType = nullptr;
    QListWidget* lstType = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;
};
