#pragma once

#include "store/DeskSetting.h"

#include <QDialog>

class QLineEdit;

// Options > Desk...: the desk this trader's runs go to, as a libpq connection string, and
// the name the desk lists the trader by. An empty connection turns desk mode off.
class DeskDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeskDialog(QWidget* parent = nullptr);

    void set_setting(const store::DeskSetting& setting);
    store::DeskSetting setting() const;

    void accept() override;

private:
    QLineEdit* txtConninfo = nullptr;
    QLineEdit* txtDisplayName = nullptr;
};
