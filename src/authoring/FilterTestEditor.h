#pragma once

#include "platform/PendingWindow.h"

class FilterTestEditor : public PendingWindow {
    Q_OBJECT
public:
    explicit FilterTestEditor(QWidget* parent = nullptr)
        : PendingWindow(QStringLiteral("frmTestfilter"), QStringLiteral("Filter Test Editor"),
                        parent) {}
};
