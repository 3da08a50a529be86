#pragma once

#include "platform/PendingWindow.h"

class CustomKeyEditor : public PendingWindow {
    Q_OBJECT
public:
    explicit CustomKeyEditor(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmKeyedit"), QStringLiteral("Custom Key"), parent) {}
};
