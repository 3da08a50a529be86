/*
 * Works out the desk view's per-test figures in two ways. test_figures computes them locally from
 * a trader's own runs and answers. read_desk_cells reads them for every trader from the desk
 * server, using desk_cells_statement with the values from desk_cells_values. desk_since and
 * desk_mode turn a DeskQuery into the period start and mode that the statements bind.
 */
#include "desk/DeskFigures.h"

#include "results/QuestionFigures.h"
#include "store/SqlFailure.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace desk {

TestFigures test_figures(const QList<results::RunPoint>& runs,
                         const QList<results::AnswerPoint>& answers) {
    TestFigures f;
    f.runs = int(runs.size());
    // Ties on start time keep the first such run, as max_element does. With no runs, last_run and
    // last_rating stay empty.
    const auto last = std::max_element(runs.cbegin(), runs.cend(),
                                       [](const results::RunPoint& a, const results::RunPoint& b) {
                                           return a.started < b.started;
                                       });
    if (last != runs.cend()) {
        f.last_run = last->started;
        f.last_rating = last->rating;
    }
    QList<qint64> times;
    int with_error = 0;
    for (const results::AnswerPoint& a : answers) {
        times << a.time_ms;
        with_error += a.errors > 0;
    }
    f.answers = int(answers.size());
    f.median_ms = results::median_of(times);
    // E.g. 2 of 8 answers with errors gives 0.25. With no answers the rate is 0 rather than a
    // division by zero.
    f.error_rate = answers.isEmpty() ? 0 : double(with_error) / double(answers.size());
    return f;
}

QString desk_cells_statement() {
    // The runs of the period's oldest run on are the ones its chained figures count (see
    // the desk's run_figures).
    return QStringLiteral(
        "WITH r AS (SELECT r.trader, r.test_key, r.test_name, r.started, r.rating, "
        "  CASE WHEN ? = '' THEN f.all_answers ELSE f.mode_answers END AS answers, "
        "  CASE WHEN ? = '' THEN f.all_median ELSE f.mode_median END AS median_ms, "
        "  CASE WHEN ? = '' THEN f.all_with_error ELSE f.mode_with_error END AS with_error "
        "  FROM runs r JOIN run_figures f ON f.run_id = r.run_id "
        "  WHERE r.group_name = ? AND (? = '' OR r.mode = ?) "
        "  AND r.started >= CAST(? AS timestamptz)), "
        "rs AS (SELECT trader, test_key, count(*) AS runs, max(started) AS last_run, "
        "  (array_agg(rating ORDER BY started DESC))[1] AS last_rating, "
        "  (array_agg(test_name ORDER BY started DESC))[1] AS test_name, "
        "  (array_agg(answers ORDER BY started))[1] AS answers, "
        "  (array_agg(median_ms ORDER BY started))[1] AS median_ms, "
        "  (array_agg(with_error ORDER BY started))[1] AS with_error "
        "  FROM r GROUP BY trader, test_key) "
        "SELECT rs.trader, t.display_name, rs.test_key, rs.test_name, rs.runs, "
        "  extract(epoch FROM rs.last_run) * 1000, rs.last_rating, rs.answers, rs.median_ms, "
        "  rs.with_error "
        "FROM rs JOIN traders t ON t.login = rs.trader "
        "ORDER BY t.display_name, rs.trader, rs.test_key");
}

QString desk_since(const DeskQuery& query) {
    // E.g. days 7 gives now minus seven days in UTC with milliseconds. Zero or negative days give
    // "-infinity", so every run counts.
    return query.days > 0 ? query.now.addDays(-query.days).toUTC().toString(Qt::ISODateWithMs)
                          : QStringLiteral("-infinity");
}

QString desk_mode(const DeskQuery& query) {
    // Qt binds a null string as NULL, which no mode equals, not even ''.
    return query.mode.isEmpty() ? QStringLiteral("") : query.mode;
}

QVariantList desk_cells_values(const DeskQuery& query) {
    const QString mode = desk_mode(query);
    // Seven values in the statement's placeholder order.
    return {mode, mode, mode, query.group, mode, mode, desk_since(query)};
}

platform::Result read_desk_cells(const QString& connection, const DeskQuery& query,
                                 QList<DeskCell>& cells) {
    cells.clear();
    // Refused before any SQL: e.g. days 60 fails, while 0 (all days) and 1 to 31 pass.
    if (query.days > desk_days_kept)
        return platform::Result::failure(
            QStringLiteral("the desk keeps figures of the last %1 days or of all days, not of %2")
                .arg(desk_days_kept)
                .arg(query.days));
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    const bool prepared = q.prepare(desk_cells_statement());
    if (prepared)
        for (const QVariant& v : desk_cells_values(query))
            q.addBindValue(v);
    if (!prepared || !q.exec())
        return store::sql_failure(QStringLiteral("cannot read the desk's figures"), q.lastError());
    while (q.next()) {
        DeskCell c;
        c.login = q.value(0).toString();
        c.display_name = q.value(1).toString();
        c.test_key = q.value(2).toInt();
        c.test_name = q.value(3).toString();
        c.figures.runs = q.value(4).toInt();
        // extract(epoch) arrives as seconds times 1000, a double, and is truncated to whole
        // milliseconds.
        c.figures.last_run = QDateTime::fromMSecsSinceEpoch(qint64(q.value(5).toDouble()));
        // A NULL rating leaves the optional empty, which is how a failed last run shows.
        if (!q.value(6).isNull())
            c.figures.last_rating = q.value(6).toDouble();
        c.figures.answers = q.value(7).toInt();
        c.figures.median_ms = qint64(q.value(8).toDouble());
        // The desk returns a count of answers with errors, so it is turned into a share here. E.g.
        // 3 of 12 gives 0.25, and zero answers give 0.
        c.figures.error_rate = c.figures.answers ? q.value(9).toDouble() / c.figures.answers : 0.0;
        cells << c;
    }
    return platform::Result::success();
}

} // namespace desk
