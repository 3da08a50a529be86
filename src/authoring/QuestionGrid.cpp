#include "authoring/QuestionGrid.h"

#include "results/ColumnWidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace authoring {

namespace {
QString cell(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

// The cells went in with the model's signals blocked; one change for all of them tells
// the views at once.
void announce_all_cells(QTableWidget& grid) {
    QAbstractItemModel& model = *grid.model();
    emit model.dataChanged(model.index(0, 0),
                           model.index(grid.rowCount() - 1, grid.columnCount() - 1));
}

void read_rows(QTableWidget& grid, const QList<QuestionRow>& rows) {
    grid.setRowCount(int(rows.size()));
    {
        // The model's signal for each new cell cost more than the cells themselves.
        const QSignalBlocker quiet(grid.model());
        for (int row = 0; row < rows.size(); ++row) {
            const QuestionRow& q = rows[row];
            const QString* cells[] = {&q.id, &q.name, &q.keys, &q.category, &q.type};
            for (int c = 0; c < 5; ++c)
                grid.setItem(row, c, new QTableWidgetItem(*cells[c]));
        }
    }
    announce_all_cells(grid);
}

// The columns keep their widths while the grid is wide enough for them and for the heading
// and the shown texts of the last one; a narrower grid cuts the widest of them alike, so
// that the last column (the subcategory) is never cut away at the window's start size.
void fit_columns(QTableWidget& grid) {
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
    explicit ColumnFit(QTableWidget& grid) : QObject(&grid), m_grid(grid) {
        grid.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit_columns(m_grid);
        return false;
    }

private:
    QTableWidget& m_grid;
};
} // namespace

void setup_question_grid(QTableWidget& grid) {
    grid.setColumnCount(5);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setStretchLastSection(true);
    // Texts are measured in the rows in sight only: a list of thousands refills often.
    grid.horizontalHeader()->setResizeContentsPrecision(0);
    grid.setWordWrap(false);
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    new ColumnFit(grid);
}

void set_question_grid_headings(QTableWidget& grid, ListMode mode) {
    const bool keys = mode == ListMode::CustomKeys;
    grid.setHorizontalHeaderLabels(
        {QStringLiteral("ID"),
         keys ? QStringLiteral("Custom Key Name") : QStringLiteral("Scenario Name"),
         keys ? QStringLiteral("Keys") : QStringLiteral("Kind"), QStringLiteral("Category"),
         QStringLiteral("Subcategory")});
}

int fill_question_grid(QTableWidget& grid, const QList<QuestionRow>& rows) {
    // No painting until the last row is in: a list of thousands is then drawn once.
    grid.setUpdatesEnabled(false);
    grid.clearContents();
    // The row count changes once, to its final value: removing and re-adding thousands
    // of rows costs more than the cells themselves.
    if (!rows.isEmpty())
        read_rows(grid, rows);
    else
        grid.setRowCount(1);
    grid.setCurrentCell(0, 0);
    grid.selectRow(0);
    fit_columns(grid);
    grid.setUpdatesEnabled(true);
    return cell(grid, 0, 0).isEmpty() ? 0 : grid.rowCount();
}

QuestionRow question_row(const QTableWidget& grid, int row) {
    return {cell(grid, row, 0), cell(grid, row, 1), cell(grid, row, 2), cell(grid, row, 3),
            cell(grid, row, 4)};
}

} // namespace authoring
