/*
 * Declares the Test Editor window as a PendingWindow named frmTestedit, plus its global pointer.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmTestedit : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmTestedit(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmTestedit"), QStringLiteral("Test Editor"), parent) {}
};

extern TfrmTestedit* frmTestedit;
