#pragma once

#include "store/TestRow.h"

#include <QAbstractTableModel>
#include <QList>

// The tests of one kind as the catalogue returned them, shown as the main list's
// "#Questions" and "Test Name" columns; each row keeps its whole test, so what is
// selected is read back as it was stored, never from the text shown. A list without
// tests shows one blank row, as the list always has.
class TestListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Questions, Name, ColumnCount };

    explicit TestListModel(QObject* parent = nullptr);

    void set_tests(const QList<store::TestRow>& tests);
    bool empty() const { return m_tests.isEmpty(); }
    // The test in `row`; a row with key 0 for the blank row.
    store::TestRow test(int row) const;
    bool has_name(const QString& name) const;
    // A filter test's stored count changed.
    void set_question_count(int key, int count);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<store::TestRow> m_tests;
};
