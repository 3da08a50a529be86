#pragma once

#include "authoring/QuestionRow.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QuestionSortMenu;

namespace store {
class GroupCatalogue;
struct ProgramValues;
class GroupSession;
} // namespace store

// Lists the custom keys or the scenario questions of the open group; sorts them,
// deletes them, and asks its owner to open the editor of its mode for New and Modify.
// Not modal: whatever way it closes, it announces closed().
class QuestionListWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuestionListWindow(store::GroupSession& session, const store::ProgramValues& values,
                                QWidget* parent = nullptr);

    // Set before showing.
    void set_list_mode(authoring::ListMode mode) { m_mode = mode; }
    authoring::ListMode list_mode() const { return m_mode; }
    QString sort_order() const { return m_sort_order; }

    // Refills the list in the stored sort order.
    void refill();
    // Stores the sort order and refills the list in it.
    void sort_by(const QString& order);

    void done(int result) override;

signals:
    // The owner opens the editor of the mode modally; the list is refilled afterwards.
    void newRequested(authoring::ListMode mode);
    void modifyRequested(authoring::ListMode mode, const authoring::QuestionRow& row);
    // After every fill: how many questions the list holds.
    void questionsChanged(int count);
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_controls();
    void build_csv_button();
    void apply_mode_texts();
    void show_list();
    void btnNewClick();
    void btnModifyClick();
    void btnDeleteClick();
    void grdCustomDblClick();
    authoring::QuestionRow selected_row() const;

    const store::ProgramValues& m_values;
    store::GroupCatalogue& m_catalogue;
    authoring::ListMode m_mode = authoring::ListMode::CustomKeys;
    QString m_sort_order;
    int m_help_context = 4000;

    QLabel* lblHeading = nullptr;
    QGroupBox* grpCustom = nullptr;
    QTableView* grdCustom = nullptr;
    QuestionSortMenu* PopupMenu1 = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnCsv = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;
};
