#include "authoring/QuestionGrid.h"

#include "authoring/QuestionListModel.h"
#include "results/ColumnWidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace authoring {

namespace {
QuestionListModel& model_of(const QTableView& grid) {
    return *static_cast<QuestionListModel*>(grid.model());
}

// The columns keep their widths while the grid is wide enough for them and for the heading
// and the shown texts of the last one; a narrower grid cuts the widest of them alike, so
// that the last column (the subcategory) is never cut away at the window's start size.
void fit_columns(QTableView& grid) {
    static const QList<int> wanted{36, 150, 120, 80};
    const int last = int(wanted.size());
    const QAbstractItemView& view = grid; // the table view hides the content width
    // A hidden grid would measure rows no one sees.
    const int last_min = std::max(grid.horizontalHeader()->sectionSizeHint(last),
                                  grid.isVisible() ? view.sizeHintForColumn(last) : 0);
    const QList<int> widths =
        results::fit_column_widths(wanted, grid.viewport()->width(), last_min);
    for (int c = 0; c < widths.size(); ++c)
        grid.setColumnWidth(c, widths[c]);
    // The stretched last column never gets narrower than the width it was given.
    grid.setColumnWidth(last, last_min);
}

// Fits the columns whenever the grid changes its size.
class ColumnFit : public QObject {
public:
    explicit ColumnFit(QTableView& grid) : QObject(&grid), m_grid(grid) {
        grid.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit_columns(m_grid);
        return false;
    }

private:
    QTableView& m_grid;
};
} // namespace

QuestionListModel* setup_question_grid(QTableView& grid) {
    auto* model = new QuestionListModel(&grid);
    grid.setModel(model);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setStretchLastSection(true);
    // Texts are measured in the rows in sight only: a list of thousands refills often.
    grid.horizontalHeader()->setResizeContentsPrecision(0);
    grid.setWordWrap(false);
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    new ColumnFit(grid);
    return model;
}

void set_question_grid_headings(QTableView& grid, ListMode mode) {
    const bool keys = mode == ListMode::CustomKeys;
    model_of(grid).set_headings(
        {QStringLiteral("ID"),
         keys ? QStringLiteral("Custom Key Name") : QStringLiteral("Scenario Name"),
         keys ? QStringLiteral("Keys") : QStringLiteral("Kind"), QStringLiteral("Category"),
         QStringLiteral("Subcategory")});
}

int fill_question_grid(QTableView& grid, const QList<QuestionRow>& rows) {
    // No painting until the last row is in: a list of thousands is then drawn once.
    grid.setUpdatesEnabled(false);
    QuestionListModel& model = model_of(grid);
    model.set_rows(rows);
    grid.setCurrentIndex(model.index(0, 0));
    grid.selectRow(0);
    fit_columns(grid);
    grid.setUpdatesEnabled(true);
    return model.empty() ? 0 : model.rowCount();
}

QuestionRow question_row(const QTableView& grid, int row) {
    return model_of(grid).row(row);
}

} // namespace authoring
