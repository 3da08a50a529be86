/*
 * Declares TfrmKeycombo, a PendingWindow named frmKeycombo, and a global pointer to it.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmKeycombo : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmKeycombo(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmKeycombo"), QStringLiteral("frmKeycombo"), parent) {}
};

extern TfrmKeycombo* frmKeycombo;
