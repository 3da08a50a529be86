/*
 * A pending window named frmReport titled Results, and a global pointer to one.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmReport : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmReport(QWidget* parent = nullptr) : PendingWindow(QStringLiteral("frmReport"), QStringLiteral("Results"), parent) {}
};

extern TfrmReport* frmReport;
