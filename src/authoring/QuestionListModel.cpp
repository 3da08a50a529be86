/*
 * Holds question rows as a five-column table for a view. set_rows replaces every row in one reset,
 * and set_headings changes only the captions. rowCount reports at least one row, so an empty list
 * shows a single blank row: data leaves its cells empty and row() returns a default QuestionRow
 * for it.
 */
#include "authoring/QuestionListModel.h"

#include <algorithm>

namespace {
constexpr int column_count = 5;

const QString& cell(const authoring::QuestionRow& row, int column) {
    switch (column) {
    case 0:
        return row.id;
    case 1:
        return row.name;
    case 2:
        return row.keys;
    case 3:
        return row.category;
    default:
        return row.type;
    }
}
} // namespace

QuestionListModel::QuestionListModel(QObject* parent) : QAbstractTableModel(parent) {}

void QuestionListModel::set_headings(const QStringList& headings) {
    m_headings = headings;
    // Announces all five header sections so the view re-reads the captions without a model reset.
    emit headerDataChanged(Qt::Horizontal, 0, column_count - 1);
}

void QuestionListModel::set_rows(const QList<authoring::QuestionRow>& rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

authoring::QuestionRow QuestionListModel::row(int row) const {
    // Any index out of range gives a default row, including index 0 of an empty list, which is the
    // blank row.
    return row >= 0 && row < m_rows.size() ? m_rows[row] : authoring::QuestionRow();
}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    // A flat table, so an item has no children. The count never drops below one: 0 rows report 1
    // and 3 rows report 3.
    return parent.isValid() ? 0 : std::max(1, int(m_rows.size()));
}

int QuestionListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    // The row check catches the blank row of an empty list, which has no entry in m_rows.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return cell(m_rows[index.row()], index.column());
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
