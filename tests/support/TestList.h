#pragma once

#include "shell/TestListModel.h"

#include <QTableView>

// The main window's test list as a user sees it: the names shown, the row selected.
namespace test_support {

inline QTableView* test_list(QWidget& main) {
    return main.findChild<QTableView*>("grdTests");
}

inline int test_rows(QWidget& main) {
    return test_list(main)->model()->rowCount();
}

// The text shown in a row's column (TestListModel::Questions or Name).
inline QString test_cell(QWidget& main, int row, int column) {
    const QAbstractItemModel* model = test_list(main)->model();
    return model->index(row, column).data().toString();
}

inline QStringList test_names(QWidget& main) {
    QStringList names;
    for (int r = 0; r < test_rows(main); ++r)
        names << test_cell(main, r, TestListModel::Name);
    return names;
}

// The test a row stands for, as the list holds it.
inline store::TestRow listed_test(QWidget& main, int row) {
    return qobject_cast<TestListModel*>(test_list(main)->model())->test(row);
}

// Selects the row of the named test, as a click does.
inline bool select_test_named(QWidget& main, const QString& name) {
    const int row = int(test_names(main).indexOf(name));
    if (row >= 0)
        test_list(main)->selectRow(row);
    return row >= 0;
}

} // namespace test_support
