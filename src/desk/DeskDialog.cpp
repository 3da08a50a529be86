/*
 * Options dialog for the desk connection string and the trader's display name. set_setting fills
 * both fields and setting() reads them back trimmed. set_override shows a note only when one is
 * given. accept keeps the dialog open while the connection holds a password, so only a
 * password-free setting can leave through OK.
 */
#include "desk/DeskDialog.h"

#include "platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DeskDialog::DeskDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDesk"));
    setWindowTitle(QStringLiteral("Desk"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* about = new QLabel(
        QStringLiteral("Your runs are kept on this computer first and then sent to your desk's "
                       "server. Leave the connection empty to keep them here only. A password "
                       "belongs in ~/.pgpass, never here."),
        this);
    about->setWordWrap(true);
    layout->addWidget(about);
    lblOverride = new QLabel(this);
    lblOverride->setObjectName(QStringLiteral("lblOverride"));
    lblOverride->setWordWrap(true);
    // Hidden until set_override gives a non-empty note, so an ordinary start shows no gap.
    lblOverride->hide();
    layout->addWidget(lblOverride);
    auto* form = new QFormLayout;
    txtConninfo = new QLineEdit(this);
    txtConninfo->setObjectName(QStringLiteral("txtConninfo"));
    txtConninfo->setPlaceholderText(
        QStringLiteral("host=desk.example dbname=brevik sslmode=verify-full"));
    // Wide enough for about sixty average characters of a connection string.
    txtConninfo->setMinimumWidth(txtConninfo->fontMetrics().averageCharWidth() * 60);
    txtDisplayName = new QLineEdit(this);
    txtDisplayName->setObjectName(QStringLiteral("txtDisplayName"));
    txtDisplayName->setPlaceholderText(QStringLiteral("your login"));
    form->addRow(QStringLiteral("&Connection:"), txtConninfo);
    form->addRow(QStringLiteral("&Your name on the desk:"), txtDisplayName);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DeskDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DeskDialog::reject);
    layout->addWidget(buttons);
    // As large as its wrapped text needs, and no smaller; a long connection scrolls in its
    // field.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DeskDialog::set_setting(const desk::DeskSetting& setting) {
    txtConninfo->setText(setting.conninfo);
    txtDisplayName->setText(setting.display_name);
    txtConninfo->setFocus();
}

void DeskDialog::set_override(const QString& note) {
    lblOverride->setText(note);
    lblOverride->setVisible(!note.isEmpty());
}

desk::DeskSetting DeskDialog::setting() const {
    // Trimmed, so a connection of only spaces reads as empty, which turns desk mode off.
    return {txtConninfo->text().trimmed(), txtDisplayName->text().trimmed()};
}

// A password typed into the connection would be written to disk: refused where it is.
void DeskDialog::accept() {
    // desk::has_password judges the raw text. On a hit the dialog neither closes nor changes the
    // text, and focus returns to the field to edit.
    if (desk::has_password(txtConninfo->text())) {
        platform::Dialogs::message(
            this, QStringLiteral("Desk"),
            QStringLiteral("A password is never saved: put it in ~/.pgpass, where the "
                           "PostgreSQL client finds it, and leave it out of the connection."),
            platform::MsgIcon::Warning, platform::Ok);
        txtConninfo->setFocus();
        return;
    }
    QDialog::accept();
}
