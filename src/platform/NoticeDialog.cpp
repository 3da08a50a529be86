/*
 * A modal box that shows a notice file's text under a heading and an optional session note, with
 * an OK button. For notices the user may dismiss for good, it also shows a box to stop showing
 * them. show_notice places the dialog, fills it from a Notice and runs it modally. When OK is
 * clicked with the box checked and the warning is confirmed, turn_off recycles the notice file.
 */
#include "platform/NoticeDialog.h"

#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/NoticeFile.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

NoticeDialog::NoticeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgbox"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText); // headings carry group and test names
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setStyleSheet(QStringLiteral("font-weight: bold"));
    Memo1 = new QTextBrowser(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Clicking a link does not navigate away from the notice text.
    Memo1->setOpenLinks(false);
    Memo1->setFocusPolicy(Qt::NoFocus); // Enter goes to OK
    Memo1->setStyleSheet(QStringLiteral("background: white"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chkDisplay = new QCheckBox(QStringLiteral("Do not display this message in the future"), this);
    chkDisplay->setObjectName(QStringLiteral("chkDisplay"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setToolTip(QStringLiteral("Click to continue"));
    // Enter presses OK wherever the focus is inside the dialog.
    btnOK->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkDisplay);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    layout->addWidget(Label1);
    layout->addWidget(lblNote);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, &NoticeDialog::btnOKClick);
    // finished comes on accept and on reject (Escape or the close button), so closed follows every
    // way out.
    connect(this, &QDialog::finished, this, &NoticeDialog::closed);
}

void NoticeDialog::load_file(const QString& path) {
    // Only a notice loaded as Html is rendered as HTML. Anything else is shown as plain text, so
    // markup characters appear literally.
    const platform::NoticeText notice = platform::load_notice(path);
    if (notice.kind == platform::NoticeText::Kind::Html)
        Memo1->setHtml(notice.text);
    else
        Memo1->setPlainText(notice.text);
}

void NoticeDialog::btnOKClick() {
    // The warning defaults to No. The dialog is accepted whatever the answer, so show_notice still
    // returns true.
    if (chkDisplay->isChecked() &&
        platform::Dialogs::message(
            this, QStringLiteral("Please confirm"),
            QStringLiteral(
                "This is a permanent action!\nYou should have read this message at least once.") +
                '\n' +
                QStringLiteral("Are you sure you do not want to see this message in the future?"),
            platform::MsgIcon::Warning, platform::Yes | platform::No,
            platform::No) == platform::Yes)
        turn_off();
    accept();
}

void NoticeDialog::turn_off() {
    // On failure the file stays where it is, and the message shows the error text from
    // recycle_file.
    if (const platform::Result trashed = platform::recycle_file(notice_file); !trashed)
        platform::Dialogs::message(
            this, QStringLiteral("Delete Failed"),
            QStringLiteral("This message could not be turned off; it will show again.") + '\n' +
                trashed.error,
            platform::MsgIcon::Error, platform::Ok);
}

void NoticeDialog::place_over(QWidget* over) {
    // The dialog takes the stays-on-top flag of the window it covers, so it is not hidden behind a
    // window that stays on top. The flag is changed only when it differs, because changing window
    // flags hides the widget.
    const bool on_top = over && over->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on_top)
        setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    // create() makes the native window so that windowHandle() is not null here.
    create();
    windowHandle()->setTransientParent(over ? over->window()->windowHandle() : nullptr);
    // Centres the dialog on the owner's frame: with a frame centre of (500,400) and a 520x420
    // dialog, whose rect centre is (259,209), the dialog moves to (241,191).
    if (over)
        move(over->window()->frameGeometry().center() - rect().center());
    else
        setAttribute(Qt::WA_Moved, false); // placed as any dialog again
}

bool NoticeDialog::show_notice(const platform::Notice& notice, QWidget* over) {
    place_over(over);
    // The box is unchecked on every show. notice_file is set only when the box is offered, and a
    // hidden, unchecked box never leads to turn_off.
    chkDisplay->setChecked(false);
    chkDisplay->setVisible(notice.offer_checkbox);
    if (notice.offer_checkbox)
        notice_file = notice.file;
    setWindowTitle(notice.caption);
    Label1->setText(notice.heading);
    lblNote->setText(notice.note);
    lblNote->setVisible(!notice.note.isEmpty());
    load_file(notice.file);
    // The focus goes to OK, because the text view takes no focus.
    btnOK->setFocus();
    // True only when OK closed the dialog. Escape and the close button reject it.
    return platform::Dialogs::show_modal(this) == QDialog::Accepted;
}
