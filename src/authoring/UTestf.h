/*
 * Declares the Filter Test Editor window as a PendingWindow named frmTestfilter, plus a global
 * pointer to it.
 */
#pragma once

#include "shell/PendingWindow.h"

class TfrmTestfilter : public PendingWindow {
    Q_OBJECT
public:
    explicit TfrmTestfilter(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmTestfilter"), QStringLiteral("Filter Test Editor"),
                        parent) {}
};

extern TfrmTestfilter* frmTestfilter;
