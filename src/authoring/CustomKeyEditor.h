#pragma once

#include "authoring/QuestionRow.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace store {
class GroupCatalogue;
struct ProgramValues;
class GroupSession;
} // namespace store

// Creates a custom key or changes one: name, combination, category and subcategory.
// Shown modally by its owner after set_new() or set_modify(); the combination is
// captured in a window the owner opens on captureRequested().
class CustomKeyEditor : public QDialog {
    Q_OBJECT
public:
    explicit CustomKeyEditor(store::GroupSession& session, const store::ProgramValues& values,
                             QWidget* parent = nullptr);

    void set_new();
    void set_modify(const authoring::QuestionRow& row);
    bool modify_mode() const { return m_modify; }

    // The combination chosen in the capture window.
    void set_combination(const QString& combination, bool trainable);
    QString combination() const { return m_combination; }

    void done(int result) override;

signals:
    // The capture window should open showing `selection` (its no-selection text when the
    // key has no combination) and answer with set_combination().
    void captureRequested(const QString& selection);
    // Whatever way the window goes: saved, Cancel, close box, Escape.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build_controls();
    void fill_on_showing();
    void show_combination(const QString& combination);
    void btnKeysClick();
    void btnSaveClick();
    bool required_fields_present();
    bool combination_accepted();
    bool combination_confirmed();
    bool name_accepted();
    bool write();

    const store::ProgramValues& m_values;
    store::GroupCatalogue& m_catalogue;
    bool m_modify = false;
    authoring::QuestionRow m_row;
    QString m_opening_name;
    QString m_combination;
    bool m_capture_trainable = true;

    QLabel* lblId = nullptr;
    QLabel* lblIDval = nullptr;
    QLineEdit* txtDisplay = nullptr;
    QPushButton* btnKeys = nullptr;
    QPushButton* btnClear = nullptr;
    QComboBox* cmbCategory = nullptr;
    QPushButton* btnCategory = nullptr;
    QComboBox* cmbType = nullptr;
    QPushButton* btnSubcategory = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
};
