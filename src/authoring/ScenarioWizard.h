#pragma once

#include "platform/PendingWindow.h"

class ScenarioWizard : public PendingWindow {
    Q_OBJECT
public:
    explicit ScenarioWizard(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmScenedit"), QStringLiteral("Scenario Question"),
                        parent) {}
};
