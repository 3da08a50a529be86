/*
 * Computes a trader's figures for one test: runs, the latest start and its rating, answer count,
 * median answer time and the share of answers with errors. test_figures works in memory from the
 * history's points. read_desk_cells asks the desk database for the same figures for every trader
 * and test of a group in one statement. It turns each row, ordered by display name, login and
 * test, into a DeskCell.
 */
#include "results/DeskFigures.h"

#include "results/QuestionFigures.h"
#include "store/SqlFailure.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace results {

TestFigures test_figures(const QList<RunPoint>& runs, const QList<AnswerPoint>& answers) {
    TestFigures f;
    f.runs = int(runs.size());
    // max_element returns the first of equal starts; with no runs, last_run and last_rating keep
    // their defaults.
    const auto last =
        std::max_element(runs.cbegin(), runs.cend(), [](const RunPoint& a, const RunPoint& b) {
            return a.started < b.started;
        });
    if (last != runs.cend()) {
        f.last_run = last->started;
        f.last_rating = last->rating;
    }
    QList<qint64> times;
    int with_error = 0;
    for (const AnswerPoint& a : answers) {
        times << a.time_ms;
        // The bool adds as 0 or 1, so this counts answers with at least one error, not the errors
        // themselves.
        with_error += a.errors > 0;
    }
    f.answers = int(answers.size());
    f.median_ms = median_of(times);
    // No answers gives a rate of 0 rather than a division by zero.
    f.error_rate = answers.isEmpty() ? 0 : double(with_error) / double(answers.size());
    return f;
}

platform::Result read_desk_cells(const QString& connection, const DeskQuery& query,
                                 QList<DeskCell>& cells) {
    cells.clear();
    // The named connection is taken as it stands, without being opened here.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    // The median is the same as median_of's: the mean of the middle two, rounded down.
    const bool prepared = q.prepare(QStringLiteral(
        "WITH r AS (SELECT run_id, trader, test_key, test_name, started, rating FROM runs "
        "  WHERE group_name = ? AND (? = '' OR mode = ?) AND started >= CAST(? AS timestamptz)), "
        "rs AS (SELECT trader, test_key, count(*) AS runs, max(started) AS last_run, "
        "  (array_agg(rating ORDER BY started DESC))[1] AS last_rating, "
        "  (array_agg(test_name ORDER BY started DESC))[1] AS test_name "
        "  FROM r GROUP BY trader, test_key), "
        "ans AS (SELECT r.trader, r.test_key, count(*) AS answers, "
        "  floor(percentile_cont(0.5) WITHIN GROUP (ORDER BY a.time_ms)) AS median_ms, "
        "  count(*) FILTER (WHERE a.errors > 0) AS with_error "
        "  FROM answers a JOIN r ON a.run_id = r.run_id GROUP BY r.trader, r.test_key) "
        "SELECT rs.trader, t.display_name, rs.test_key, rs.test_name, rs.runs, "
        "  extract(epoch FROM rs.last_run) * 1000, rs.last_rating, coalesce(ans.answers, 0), "
        "  coalesce(ans.median_ms, 0), coalesce(ans.with_error, 0) "
        "FROM rs JOIN traders t ON t.login = rs.trader LEFT JOIN ans USING (trader, test_key) "
        "ORDER BY t.display_name, rs.trader, rs.test_key"));
    if (prepared) {
        // With days at 0 or below every run counts, since PostgreSQL's -infinity precedes any
        // timestamp.
        const QString since =
            query.days > 0 ? query.now.addDays(-query.days).toUTC().toString(Qt::ISODateWithMs)
                           : QStringLiteral("-infinity");
        // Qt binds a null string as NULL, which no mode equals, not even ''.
        const QString mode = query.mode.isEmpty() ? QStringLiteral("") : query.mode;
        // The order follows the placeholders: the group, the mode twice (the empty test, then the
        // match), then the start bound.
        for (const QVariant& v :
             {QVariant(query.group), QVariant(mode), QVariant(mode), QVariant(since)})
            q.addBindValue(v);
    }
    // A failed prepare is reported through the same lastError as a failed exec.
    if (!prepared || !q.exec())
        return store::sql_failure(QStringLiteral("cannot read the desk's figures"), q.lastError());
    while (q.next()) {
        DeskCell c;
        c.login = q.value(0).toString();
        c.display_name = q.value(1).toString();
        c.test_key = q.value(2).toInt();
        c.test_name = q.value(3).toString();
        c.figures.runs = q.value(4).toInt();
        // The epoch in milliseconds arrives as a number, so it is read as a double and truncated.
        c.figures.last_run = QDateTime::fromMSecsSinceEpoch(qint64(q.value(5).toDouble()));
        // A null last rating stays unset, as for a failed latest run.
        if (!q.value(6).isNull())
            c.figures.last_rating = q.value(6).toDouble();
        c.figures.answers = q.value(7).toInt();
        c.figures.median_ms = qint64(q.value(8).toDouble());
        // The query yields the count of wrong answers, so the rate is made here; for example, 3 of
        // 12 gives 0.25. A test with no answers in the window has a count of 0 through coalesce
        // and gets 0.0.
        c.figures.error_rate = c.figures.answers ? q.value(9).toDouble() / c.figures.answers : 0.0;
        cells << c;
    }
    return platform::Result::success();
}

} // namespace results
