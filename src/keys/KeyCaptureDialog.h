#pragma once

#include "platform/PendingWindow.h"

class KeyCaptureDialog : public PendingWindow {
    Q_OBJECT
public:
    explicit KeyCaptureDialog(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmKeycombo"), QStringLiteral("frmKeycombo"), parent) {}
};
