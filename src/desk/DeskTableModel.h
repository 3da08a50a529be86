#pragma once

#include "desk/DeskFigures.h"
#include "desk/DeskMarks.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace desk {

// A test of the group as a column of the desk view.
struct DeskTest {
    int key = 0;
    QString name;
};

// The desk view's table: one row per trader (by display name), a first column naming
// the trader, then one column per test of the group. Each test's cell holds the trader's
// figures and how they stand against the test's pass mark, in words as well as colour.
// Sorting by the trader column goes by name; by a test's column, by the last rating,
// the traders without one last either way.
class DeskTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { VerdictRole = Qt::UserRole + 1 };

    explicit DeskTableModel(QObject* parent = nullptr);

    // `tests` come first, in their order; tests that only the runs name follow.
    void show_desk(const QString& group, const QList<DeskTest>& tests, const QList<DeskCell>& cells,
                   const QList<PassMark>& marks);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString login(int row) const;
    QString display_name(int row) const;
    QList<DeskTest> tests() const { return m_tests; }
    // The test of a column; none for the trader column.
    std::optional<DeskTest> test_at(int column) const;
    std::optional<PassMark> mark(int test_key) const;
    // A trader's figures on a column's test; none on the trader column.
    TestFigures figures(int row, int column) const;

    // Each trader and test on a line of its own, in the order shown, with a header line.
    QList<QStringList> csv_rows() const;
    // The table as an HTML page to print, titled `title`.
    QString html(const QString& title) const;

private:
    struct Trader {
        QString login;
        QString display_name;
    };
    Verdict verdict(int row, int column) const;
    QString cell_text(int row, int column) const;
    QString cell_detail(int row, int column) const;

    QString m_group;
    QList<Trader> m_traders; // in the order shown
    QList<DeskTest> m_tests;
    QHash<QString, TestFigures> m_figures; // by login and test key
    QHash<int, PassMark> m_marks;          // by test key
    int m_sort_column = 0;
    Qt::SortOrder m_sort_order = Qt::AscendingOrder;
};

} // namespace desk
