#pragma once

#include <QString>

class QColor;
class QFont;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

namespace platform {

// A push button under its control name, with its caption and hint.
QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint = {});

// A grid of whole-row records under its control name, with its hint: rows are selected
// whole, cells are never edited, no row numbers, Tab goes on to the next control rather
// than from cell to cell, and every row's text sits on the same baseline whatever
// scripts it mixes.
QTableWidget* make_row_grid(QWidget* parent, const char* name, const QString& hint);
// The same for a view over a model.
QTableView* make_row_view(QWidget* parent, const char* name, const QString& hint);

// Dresses a label of authors' texts under its control name: shown exactly as typed,
// never as markup, in the given bold font and colour.
void dress_text_label(QLabel* label, const QString& name, QFont font, const QColor& colour);

} // namespace platform
