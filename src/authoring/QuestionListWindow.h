#pragma once

#include "platform/PendingWindow.h"

class QuestionListWindow : public PendingWindow {
    Q_OBJECT
public:
    explicit QuestionListWindow(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmKeys"), QStringLiteral("Custom Key Questions"), parent) {
    }
};
