/*
 * Declares TfrmTestscen, a PendingWindow named frmTestscen and titled "Scenario Test", plus its
 * global pointer.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmTestscen : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmTestscen(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmTestscen"), QStringLiteral("Scenario Test"), parent) {}
};

extern TfrmTestscen* frmTestscen;
