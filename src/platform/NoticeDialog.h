#pragma once

#include "platform/Notice.h"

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

    // Every caller shows a notice this way, after making sure the file exists. Opened
    // from a window that stays on top (the About box), the notice goes above that window.
    // True when the user went on (OK or Enter), false when Escape or the close box
    // dismissed it.
    bool show_notice(const platform::Notice& notice, QWidget* over = nullptr);

signals:
    void closed();

private:
    void load_file(const QString& path);
    void place_over(QWidget* over);
    void btnOKClick();
    void turn_off();

    QString notice_file;
    QLabel* Label1 = nullptr;
    QLabel* lblNote = nullptr;
    QTextBrowser* Memo1 = nullptr;
    QCheckBox* chkDisplay = nullptr;
    QPushButton* btnOK = nullptr;
};
