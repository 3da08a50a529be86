#pragma once

#include "authoring/QuestionRow.h"

#include <QList>

class QTableView;
class QuestionListModel;

namespace authoring {

// The five-column question list shared by the question list window and the available
// list of the test-by-choices editor: ID, name, combination or kind, category,
// subcategory, over a QuestionListModel; one row selected at a time; an empty list is one
// empty row. The view itself is made by platform::make_row_view.
QuestionListModel* setup_question_grid(QTableView& grid);
void set_question_grid_headings(QTableView& grid, ListMode mode);

// Shows the catalogue's rows and selects the first one. Returns the number of questions.
int fill_question_grid(QTableView& grid, const QList<QuestionRow>& rows);

// The question in `row`; empty texts for the blank row of an empty list.
QuestionRow question_row(const QTableView& grid, int row);

} // namespace authoring
