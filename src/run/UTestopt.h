/*
 * Declares TfrmTestoptions, a PendingWindow named frmTestoptions and titled "Test Options", plus
 * its global pointer.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmTestoptions : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmTestoptions(QWidget* parent = nullptr) : PendingWindow(QStringLiteral("frmTestoptions"), QStringLiteral("Test Options"), parent) {}
};

extern TfrmTestoptions* frmTestoptions;
