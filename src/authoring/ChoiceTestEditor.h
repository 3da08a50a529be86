#pragma once

#include "platform/PendingWindow.h"

class ChoiceTestEditor : public PendingWindow {
    Q_OBJECT
public:
    explicit ChoiceTestEditor(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmTestedit"), QStringLiteral("Test Editor"), parent) {}
};
