#pragma once

#include "authoring/QuestionRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The questions of one kind as the catalogue returned them, in its five columns: ID,
// name, combination or kind, category, subcategory. A list without questions shows one
// blank row, as the question lists always have.
class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QuestionListModel(QObject* parent = nullptr);

    void set_headings(const QStringList& headings);
    // All rows at once: a list of thousands is one reset, not thousands of insertions.
    void set_rows(const QList<authoring::QuestionRow>& rows);
    bool empty() const { return m_rows.isEmpty(); }
    // The question in `row`; an empty row for the blank row.
    authoring::QuestionRow row(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList m_headings;
    QList<authoring::QuestionRow> m_rows;
};
