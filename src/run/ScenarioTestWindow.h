#pragma once

#include "platform/PendingWindow.h"

class ScenarioTestWindow : public PendingWindow {
    Q_OBJECT
public:
    explicit ScenarioTestWindow(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmTestscen"), QStringLiteral("Scenario Test"), parent) {}
};
