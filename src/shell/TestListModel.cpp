/*
 * A table model over a held copy of the tests. set_tests replaces the whole list under a model
 * reset, test() and has_name() read it back, and set_question_count changes counts in place and
 * signals only those cells. Views always see at least one row.
 */
#include "shell/TestListModel.h"

#include <algorithm>

TestListModel::TestListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TestListModel::set_tests(const QList<store::TestRow>& tests) {
    beginResetModel();
    m_tests = tests;
    endResetModel();
}

store::TestRow TestListModel::test(int row) const {
    // Out of range, including row 0 of the blank row when the list is empty, gives a default
    // TestRow.
    return row >= 0 && row < m_tests.size() ? m_tests[row] : store::TestRow();
}

bool TestListModel::has_name(const QString& name) const {
    return std::any_of(m_tests.begin(), m_tests.end(),
                       [&](const store::TestRow& t) { return t.name == name; });
}

void TestListModel::set_question_count(int key, int count) {
    // Every row carrying the key is updated, so duplicates all change.
    for (int row = 0; row < m_tests.size(); ++row)
        if (m_tests[row].key == key) {
            m_tests[row].numtests = count;
            const QModelIndex cell = index(row, Questions);
            emit dataChanged(cell, cell, {Qt::DisplayRole});
        }
}

int TestListModel::rowCount(const QModelIndex& parent) const {
    // With no tests this is 1, and data() returns nothing for that row because its index is not
    // below the list size.
    return parent.isValid() ? 0 : std::max(1, int(m_tests.size()));
}

int TestListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TestListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_tests.size())
        return {};
    const store::TestRow& t = m_tests[index.row()];
    // Any column other than Questions shows the name.
    return index.column() == Questions ? QVariant(QString::number(t.numtests)) : QVariant(t.name);
}

QVariant TestListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == Questions ? QStringLiteral("#Questions") : QStringLiteral("Test Name");
}
