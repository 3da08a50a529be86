/*
 * Declares the Scenario Question window as a PendingWindow named frmScenedit, plus a global
 * pointer to it.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmScenedit : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmScenedit(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmScenedit"), QStringLiteral("Scenario Question"),
                        parent) {}
};

extern TfrmScenedit* frmScenedit;
