#pragma once

#include "platform/Notice.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace store {
struct ProgramValues;
}

// The new-group window: a new group is a copy of an existing group or of the Blank
// template under a new folder name.
class NewGroupDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewGroupDialog(const store::ProgramValues& values, QWidget* parent = nullptr);

    // The groups offered as templates, besides the Blank template.
    void set_groups(const QStringList& groups) { m_groups = groups; }

signals:
    // The folder of the new group is complete; the group should be opened.
    void groupCreated(const QString& name);
    void noticeRequested(const platform::Notice& notice);
    // Whatever way the window goes: Create, Cancel, Escape, close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void btnCreateClick();
    void refuse(const QString& message, bool focus_template);
    bool copy_template(const QString& source, const QString& name);

    const store::ProgramValues& m_values;
    QStringList m_groups;
    QLineEdit* txtCategory = nullptr;
    QComboBox* cmbNew = nullptr;
    QPushButton* btnCheckweb = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;
};
