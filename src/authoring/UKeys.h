/*
 * Declares the Custom Key Questions window as a PendingWindow, plus its global pointer.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmKeys : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmKeys(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmKeys"), QStringLiteral("Custom Key Questions"), parent) {
    }
};

extern TfrmKeys* frmKeys;
