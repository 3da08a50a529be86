/*
 * Declares TfrmTest, a PendingWindow named frmTest and titled "Key Test", plus its global pointer.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmTest : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmTest(QWidget* parent = nullptr) : PendingWindow(QStringLiteral("frmTest"), QStringLiteral("Key Test"), parent) {}
};

extern TfrmTest* frmTest;
