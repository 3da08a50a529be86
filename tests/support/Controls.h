#pragma once

// Driving controls as a user does, so their own signals run the window's handlers.

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace test_support {

// Picks an entry of a drop-down list: opens the list, moves to the entry and presses
// Enter. The list announces the choice even when that entry was already chosen.
inline void pick(QComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

} // namespace test_support
