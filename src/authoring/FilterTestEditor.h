#pragma once

#include "authoring/TestEditor.h"
#include "store/FilterClause.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace store {
struct ProgramValues;
}

// A test defined by category and subcategory criteria instead of a list of questions.
// The criteria are stored as a filter clause, so the test follows later changes of the
// questions.
class FilterTestEditor : public TestEditor {
    Q_OBJECT
public:
    explicit FilterTestEditor(store::GroupSession& session, const store::ProgramValues& values,
                              QWidget* parent = nullptr);

protected:
    void fill_on_showing() override;

private:
    void build_controls();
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

    QString m_clause;
    int m_count = 0;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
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
