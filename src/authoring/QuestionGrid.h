#pragma once

#include "authoring/QuestionRow.h"

#include <QList>

class QTableWidget;

namespace authoring {

// The five-column question grid shared by the question list window and the available
// list of the test-by-choices editor: ID, name, combination or kind, category,
// subcategory; one row selected at a time; an empty list is one empty row. The grid itself
// is made by platform::make_row_grid.
void setup_question_grid(QTableWidget& grid);
void set_question_grid_headings(QTableWidget& grid, ListMode mode);

// Fills `grid` with the catalogue's rows and selects the first one. Returns the number
// of questions.
int fill_question_grid(QTableWidget& grid, const QList<QuestionRow>& rows);

// The row as shown; empty texts for a row without cells.
QuestionRow question_row(const QTableWidget& grid, int row);

} // namespace authoring
