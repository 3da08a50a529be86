#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace platform {

// A push button under its control name, with its caption and hint.
QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint = {});

} // namespace platform
