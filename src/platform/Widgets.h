#pragma once

#include <QString>

class QColor;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

namespace platform {

// A push button under its control name, with its caption and hint.
QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint = {});

// Dresses a label of authors' texts under its control name: shown exactly as typed,
// never as markup, in the given bold font and colour.
void dress_text_label(QLabel* label, const QString& name, QFont font, const QColor& colour);

} // namespace platform
