#pragma once

#include "authoring/QuestionRow.h"
#include "authoring/TestEditor.h"
#include "store/ChoiceList.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;
class QTableWidget;
class QuestionListModel;
class QuestionSortMenu;

namespace store {
struct ProgramValues;
}

// A test made of questions the user picks one by one from the available list, in an
// order the user can arrange; the run order is kept in the group's category.cfg.
class ChoiceTestEditor : public TestEditor {
    Q_OBJECT
public:
    explicit ChoiceTestEditor(store::GroupSession& session, const store::ProgramValues& values,
                              QWidget* parent = nullptr);

signals:
    // New Question: the question editor of the list mode is to be shown modally now;
    // the available list is refilled when this returns.
    void newQuestionRequested(authoring::ListMode mode);

protected:
    void fill_on_showing() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    QWidget* build_selected_frame();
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
    bool write_test(bool inserted);
    int saved_test_key(bool inserted);
    void store_run_order(int key);

    QString m_sort_order;

    QComboBox* cmbTesttype = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QTableWidget* grdSelected = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnDelete = nullptr;
    QGroupBox* grpCustom = nullptr;
    QTableView* grdCustom = nullptr;
    QuestionListModel* m_available = nullptr;
    QuestionSortMenu* PopupMenu1 = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
};
