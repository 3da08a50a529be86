#pragma once

#include "desk/DeskSetting.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// Options > Desk...: the desk this trader's runs go to, as a libpq connection string, and
// the name the desk lists the trader by. An empty connection turns desk mode off.
class DeskDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeskDialog(QWidget* parent = nullptr);

    void set_setting(const desk::DeskSetting& setting);
    // Says that this start uses another desk, given outside the program; empty: none.
    void set_override(const QString& note);
    desk::DeskSetting setting() const;

    void accept() override;

private:
    QLabel* lblOverride = nullptr;
    QLineEdit* txtConninfo = nullptr;
    QLineEdit* txtDisplayName = nullptr;
};
