/*
 * Declares the Custom Key window as a PendingWindow named frmKeyedit, plus its global pointer.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmKeyedit : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmKeyedit(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmKeyedit"), QStringLiteral("Custom Key"), parent) {}
};

extern TfrmKeyedit* frmKeyedit;
