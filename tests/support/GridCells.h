#pragma once

#include <QAbstractItemModel>
#include <QTableView>

// What a list view shows, read through its model as a user reads the screen.
namespace test_support {

inline int row_count(const QTableView* grid) {
    return grid->model()->rowCount();
}

inline QString cell_text(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

inline QString heading(const QTableView* grid, int column) {
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

} // namespace test_support
