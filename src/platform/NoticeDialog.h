#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;

// Shows a notice file (RTF formatted, anything else as plain text) until the user asks
// not to see it again: ticking the box sends the file itself to the Trash.
class NoticeDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoticeDialog(QWidget* parent = nullptr);

    QString notice_file;
    void load_file(const QString& path);
    void btnOKClick();

    QLabel* Label1 = nullptr;
    QTextBrowser* Memo1 = nullptr;
    QCheckBox* chkDisplay = nullptr;
    QPushButton* btnOK = nullptr;
};

extern NoticeDialog* frmMsgbox;

struct Notice {
    QString file;
    QString caption;
    QString heading;
    bool offer_checkbox = false;
};

// Every caller shows a notice this way, after making sure the file exists.
void show_notice(const Notice& notice);
