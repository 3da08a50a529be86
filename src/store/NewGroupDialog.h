#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The new-group window: a new group is a copy of an existing group or of the Blank
// template under a new folder name.
class NewGroupDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewGroupDialog(QWidget* parent = nullptr);

    void FormActivate();
    void btnCreateClick();

    QLineEdit* txtCategory = nullptr;
    QComboBox* cmbNew = nullptr;
    QPushButton* btnCheckweb = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& message, bool focus_template);
};

extern NewGroupDialog* frmDatasource;
