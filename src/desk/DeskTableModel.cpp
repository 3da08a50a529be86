/*
 * Holds one desk reading as a table of traders by tests, for Qt views, HTML and CSV. show_desk
 * rebuilds the trader list, the figures hashed by login and test key, and the pass marks, then
 * reapplies the last sort. Every per-cell accessor resolves its column through test_at, so column
 * 0 is the trader and column n is m_tests[n-1]. A cell's verdict comes from verdict_of on its
 * figures and its test's mark, and it drives the cell's words, its colours and VerdictRole.
 */
#include "desk/DeskTableModel.h"

#include "results/Numbers.h"

#include <QBrush>
#include <QColor>
#include <QLocale>
#include <algorithm>

namespace desk {

namespace {

// The newline keeps the two parts apart: ("ann", 12) becomes "ann\n12".
QString figures_key(const QString& login, int test_key) {
    return login + QLatin1Char('\n') + QString::number(test_key);
}

// Rounds to a whole percent: 0.126 gives "13%".
QString percent(double share) {
    return QString::number(qRound(share * 100)) + QLatin1Char('%');
}

// An empty last rating reads as "failed", as the tooltip's "the last run failed" does.
QString rating_text(const TestFigures& f) {
    return f.last_rating ? results::fixed_number(*f.last_rating, 2) : QStringLiteral("failed");
}

// Only pass and fail are coloured. An invalid QColor tells callers to leave the cell's background
// and text as the palette has them.
QColor verdict_colour(Verdict v) {
    switch (v) {
    case Verdict::Pass:
        return QColor(0xc8, 0xe6, 0xc9);
    case Verdict::Fail:
        return QColor(0xf8, 0xc8, 0xc8);
    case Verdict::NoMark:
    case Verdict::NoRuns:
        break;
    }
    return {};
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

DeskTableModel::DeskTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DeskTableModel::show_desk(const QString& group, const QList<DeskTest>& tests,
                               const QList<DeskCell>& cells, const QList<PassMark>& marks) {
    // The reset wraps the whole rebuild, so views drop every index at once instead of following
    // row changes.
    beginResetModel();
    m_group = group;
    m_tests = tests;
    m_traders.clear();
    m_figures.clear();
    m_marks.clear();
    for (const DeskCell& c : cells) {
        // Only a change of login starts a new row, so a trader gets a single row only when that
        // trader's cells come one after another.
        if (m_traders.isEmpty() || m_traders.constLast().login != c.login)
            m_traders << Trader{c.login, c.display_name};
        m_figures.insert(figures_key(c.login, c.test_key), c.figures);
        // Tests that the cells name but `tests` lacks are appended once each, in the order they
        // are first met. The scan goes over every test for each cell.
        const bool known = std::any_of(m_tests.cbegin(), m_tests.cend(),
                                       [&c](const DeskTest& t) { return t.key == c.test_key; });
        if (!known)
            m_tests << DeskTest{c.test_key, c.test_name};
    }
    for (const PassMark& m : marks)
        m_marks.insert(m.test_key, m);
    endResetModel();
    // Sorting after the reset keeps the column and order the view last asked for; before any
    // request that is column 0, ascending.
    sort(m_sort_column, m_sort_order);
}

void DeskTableModel::clear() {
    // Keeps the group but drops the tests, cells and marks, leaving no rows and only the trader
    // column.
    show_desk(m_group, {}, {}, {});
}

int DeskTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_traders.size());
}

int DeskTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_tests.size()) + 1;
}

std::optional<DeskTest> DeskTableModel::test_at(int column) const {
    // Test columns are counted from 1: column 1 is m_tests[0], and column 0 or any column past the
    // end gives none.
    if (column < 1 || column > m_tests.size())
        return std::nullopt;
    return m_tests[column - 1];
}

std::optional<PassMark> DeskTableModel::mark(int test_key) const {
    const auto it = m_marks.constFind(test_key);
    return it == m_marks.cend() ? std::nullopt : std::optional<PassMark>(*it);
}

QString DeskTableModel::login(int row) const {
    return row >= 0 && row < m_traders.size() ? m_traders[row].login : QString();
}

QString DeskTableModel::display_name(int row) const {
    return row >= 0 && row < m_traders.size() ? m_traders[row].display_name : QString();
}

TestFigures DeskTableModel::figures(int row, int column) const {
    const std::optional<DeskTest> test = test_at(column);
    // An unknown row gives an empty login, and a missing key gives default figures, so lookups off
    // the table yield empty figures.
    return test ? m_figures.value(figures_key(login(row), test->key)) : TestFigures{};
}

Verdict DeskTableModel::verdict(int row, int column) const {
    const std::optional<DeskTest> test = test_at(column);
    // A test without a mark passes nullopt, leaving verdict_of to decide the case with no mark.
    return verdict_of(figures(row, column), test ? mark(test->key) : std::nullopt);
}

// Three short lines keep a column narrow enough for several tests side by side, even
// scaled up; the long form is the cell's tooltip.
QString DeskTableModel::cell_text(int row, int column) const {
    const TestFigures f = figures(row, column);
    const Verdict v = verdict(row, column);
    // With no runs the cell is the verdict's word alone, not three lines of empty figures.
    if (v == Verdict::NoRuns)
        return verdict_text(v);
    const QLocale locale = results::number_locale();
    // There are three lines: the verdict and the rating; the median seconds and the error share;
    // the number of runs and the last run's short date. The seconds use the results number locale,
    // while the date uses the default QLocale.
    return verdict_text(v) + QStringLiteral(" · ") + rating_text(f) + QLatin1Char('\n') +
           results::seconds_text(f.median_ms, locale) + QStringLiteral(" s · ") +
           percent(f.error_rate) + QStringLiteral(" errors\n") + QString::number(f.runs) +
           (f.runs == 1 ? QStringLiteral(" run · ") : QStringLiteral(" runs · ")) +
           QLocale().toString(f.last_run.date(), QLocale::ShortFormat);
}

QString DeskTableModel::cell_detail(int row, int column) const {
    const std::optional<DeskTest> test = test_at(column);
    if (!test)
        return {};
    const TestFigures f = figures(row, column);
    const Verdict v = verdict(row, column);
    // The first line names the trader and the test, whatever the verdict.
    QString text = display_name(row) + QStringLiteral(" — ") + test->name + QLatin1Char('\n');
    if (v == Verdict::NoRuns)
        return text + QStringLiteral("No runs in this period");
    const QLocale locale = results::number_locale();
    text += QStringLiteral("Last rating: ") +
            (f.last_rating ? results::fixed_number(*f.last_rating, 2)
                           : QStringLiteral("none (the last run failed)")) +
            QStringLiteral("\nMedian time: ") + results::seconds_text(f.median_ms, locale) +
            QStringLiteral(" s over %1 answers").arg(f.answers) + QStringLiteral("\nError rate: ") +
            percent(f.error_rate) + QStringLiteral("\nRuns: %1, the last on ").arg(f.runs) +
            QLocale().toString(f.last_run, QLocale::LongFormat);
    // The verdict is stated against the mark only when the test has one.
    if (const std::optional<PassMark> m = mark(test->key))
        text += QStringLiteral("\nPass mark: rating at most ") +
                results::fixed_number(m->max_rating, 2) + QStringLiteral(", errors at most ") +
                percent(m->max_error_rate) + QStringLiteral(": ") + verdict_text(v);
    else
        text += QStringLiteral("\nNo pass mark is set for this test");
    return text;
}

QVariant DeskTableModel::data(const QModelIndex& index, int role) const {
    // The row check turns away indexes past the current rows; test_at turns away columns past the
    // end.
    if (!index.isValid() || index.row() >= m_traders.size())
        return {};
    const int row = index.row();
    const int column = index.column();
    // The trader column answers only the display and tooltip roles, so it never takes verdict
    // colours.
    if (column == 0) {
        if (role == Qt::DisplayRole)
            return display_name(row);
        if (role == Qt::ToolTipRole)
            return display_name(row) + QStringLiteral(" (") + login(row) +
                   QStringLiteral(")\nEnter or double-click: this trader's progress");
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return cell_text(row, column);
    case Qt::ToolTipRole:
        return cell_detail(row, column);
    case VerdictRole:
        return int(verdict(row, column));
    case Qt::BackgroundRole:
        // The background and the foreground are set for the same verdicts, pass and fail only, so
        // the black text always lies on one of the two light colours.
        if (const QColor c = verdict_colour(verdict(row, column)); c.isValid())
            return QBrush(c);
        return {};
    case Qt::ForegroundRole:
        // Dark text on the light marks, whatever the palette's text colour.
        if (verdict_colour(verdict(row, column)).isValid())
            return QBrush(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant DeskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows have no headings of their own.
    if (orientation != Qt::Horizontal)
        return {};
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Trader")) : QVariant();
    const std::optional<DeskTest> test = test_at(section);
    if (!test)
        return {};
    if (role == Qt::DisplayRole)
        return test->name;
    if (role == Qt::ToolTipRole) {
        const std::optional<PassMark> m = mark(test->key);
        return test->name + QLatin1Char('\n') +
               (m ? QStringLiteral("Pass mark: rating at most ") +
                        results::fixed_number(m->max_rating, 2) +
                        QStringLiteral(", errors at most ") + percent(m->max_error_rate)
                  : QStringLiteral("No pass mark")) +
               QStringLiteral("\nClick to sort by the last rating");
    }
    return {};
}

void DeskTableModel::sort(int column, Qt::SortOrder order) {
    // Stored first, so that show_desk can apply the same sort to a new reading.
    m_sort_column = column;
    m_sort_order = order;
    const std::optional<DeskTest> test = test_at(column);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are moved by hand. Each index's old row gives the login it pointed at,
    // and the index goes to the row where that login now stands, in the same column.
    const QModelIndexList before = persistentIndexList();
    // A copy of the order before sorting, so that old rows can still be matched to their logins.
    QList<Trader> old = m_traders;
    const auto by_name = [](const Trader& a, const Trader& b) {
        const int c = QString::localeAwareCompare(a.display_name, b.display_name);
        return c != 0 ? c < 0 : a.login < b.login;
    };
    std::stable_sort(m_traders.begin(), m_traders.end(), [&](const Trader& a, const Trader& b) {
        if (test) {
            const std::optional<double> ra =
                m_figures.value(figures_key(a.login, test->key)).last_rating;
            const std::optional<double> rb =
                m_figures.value(figures_key(b.login, test->key)).last_rating;
            // Traders without a rating stay last whichever way the column is sorted.
            if (ra.has_value() != rb.has_value())
                return ra.has_value();
            // Equal ratings fall back to the names in ascending order, even when the column is
            // sorted descending.
            if (ra && *ra != *rb)
                return order == Qt::AscendingOrder ? *ra < *rb : *ra > *rb;
            return by_name(a, b);
        }
        // On the trader column, descending swaps the whole comparison, so the login tie-break is
        // reversed as well.
        return order == Qt::AscendingOrder ? by_name(a, b) : by_name(b, a);
    });
    QModelIndexList after;
    for (const QModelIndex& i : before) {
        const QString moved = old.value(i.row()).login;
        int row = 0;
        while (row < m_traders.size() && m_traders[row].login != moved)
            ++row;
        after << index(row, i.column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QList<QStringList> DeskTableModel::csv_rows() const {
    // The header names the columns that every data line fills, in this order.
    QList<QStringList> rows{
        {QStringLiteral("Trader"), QStringLiteral("Login"), QStringLiteral("Test key"),
         QStringLiteral("Test"), QStringLiteral("Verdict"), QStringLiteral("Last rating"),
         QStringLiteral("Median time (s)"), QStringLiteral("Error rate (%)"),
         QStringLiteral("Answers"), QStringLiteral("Runs"), QStringLiteral("Last run")}};
    // One line per pair of trader and test, trader by trader: 3 traders and 4 tests give 12 lines
    // after the header.
    for (int r = 0; r < m_traders.size(); ++r)
        for (int c = 1; c <= m_tests.size(); ++c) {
            const TestFigures f = figures(r, c);
            // Without runs, the rating, time, error rate and date are left empty, while the
            // answers and runs columns still hold their numbers.
            const bool ran = f.runs > 0;
            // Milliseconds become seconds with three decimals (820 gives "0.820"), and an error
            // rate of 0.126 gives "12.6".
            rows << QStringList{
                display_name(r),
                login(r),
                QString::number(m_tests[c - 1].key),
                m_tests[c - 1].name,
                verdict_text(verdict(r, c)),
                ran && f.last_rating ? QString::number(*f.last_rating, 'f', 2) : QString(),
                ran ? QString::number(double(f.median_ms) / 1000.0, 'f', 3) : QString(),
                ran ? QString::number(f.error_rate * 100, 'f', 1) : QString(),
                QString::number(f.answers),
                QString::number(f.runs),
                ran ? f.last_run.toUTC().toString(Qt::ISODate) : QString()};
        }
    return rows;
}

QString DeskTableModel::html(const QString& title) const {
    QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + escaped(title) +
                   QStringLiteral("</title></head><body><h2>") + escaped(title) +
                   QStringLiteral("</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                                  "<tr>");
    // The headings come from headerData's display role: "Trader", then each test's name.
    for (int c = 0; c < columnCount(); ++c)
        page += QStringLiteral("<th>") + escaped(headerData(c, Qt::Horizontal).toString()) +
                QStringLiteral("</th>");
    page += QStringLiteral("</tr>");
    for (int r = 0; r < m_traders.size(); ++r) {
        page += QStringLiteral("<tr><td>") + escaped(display_name(r)) + QStringLiteral("</td>");
        for (int c = 1; c < columnCount(); ++c) {
            const QColor colour = verdict_colour(verdict(r, c));
            // Text is escaped before its newlines become <br>, so the break tags stay while markup
            // in names shows as text. A verdict colour is written with QColor::name, as #rrggbb.
            page += (colour.isValid() ? QStringLiteral("<td bgcolor=\"%1\">").arg(colour.name())
                                      : QStringLiteral("<td>")) +
                    escaped(cell_text(r, c)).replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                    QStringLiteral("</td>");
        }
        page += QStringLiteral("</tr>");
    }
    return page + QStringLiteral("</table></body></html>");
}

} // namespace desk
