/*
 * Judges a trader's figures on a test against its pass mark, and reads and writes a group's pass
 * marks in the desk's database over a named Qt SQL connection. Both database functions report SQL
 * errors through store::sql_failure.
 */
#include "desk/DeskMarks.h"

#include "store/SqlFailure.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace desk {

Verdict verdict_of(const TestFigures& figures, const std::optional<PassMark>& mark) {
    // Checked in this order, so a test never run reads NoRuns even when it has a mark.
    if (figures.runs == 0)
        return Verdict::NoRuns;
    if (!mark)
        return Verdict::NoMark;
    // Both limits are inclusive: a last rating of 4.0 against a max of 4.0 with an error rate of
    // 0.2 against 0.2 passes, and a missing last rating fails.
    const bool passed = figures.last_rating && *figures.last_rating <= mark->max_rating &&
                        figures.error_rate <= mark->max_error_rate;
    return passed ? Verdict::Pass : Verdict::Fail;
}

QString verdict_text(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return QStringLiteral("Pass");
    case Verdict::Fail:
        return QStringLiteral("Fail");
    case Verdict::NoMark:
        return QStringLiteral("No mark");
    case Verdict::NoRuns:
        // NoRuns, like any value outside the enum, falls through to the text below.
        break;
    }
    return QStringLiteral("No runs");
}

platform::Result read_pass_marks(const QString& connection, const QString& group,
                                 QList<PassMark>& marks) {
    // Cleared first, so a failed read leaves the list empty.
    marks.clear();
    // false: the named connection is used as it is and is not opened here.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT test_key, max_rating, max_error_rate FROM pass_marks "
                                  "WHERE group_name = ? ORDER BY test_key")))
        return store::sql_failure(QStringLiteral("cannot read the pass marks"), q.lastError());
    q.addBindValue(group);
    if (!q.exec())
        return store::sql_failure(QStringLiteral("cannot read the pass marks"), q.lastError());
    while (q.next())
        marks << PassMark{group, q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()};
    return platform::Result::success();
}

platform::Result write_pass_mark(const QString& connection, const PassMark& mark) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    // The head who set a mark last is the one it names.
    const bool prepared = q.prepare(QStringLiteral(
        "INSERT INTO pass_marks (group_name, test_key, max_rating, max_error_rate) "
        "VALUES (?, ?, ?, ?) ON CONFLICT (group_name, test_key) DO UPDATE SET "
        "max_rating = EXCLUDED.max_rating, max_error_rate = EXCLUDED.max_error_rate, "
        "set_by = session_user, set_at = now()"));
    // Values are bound only to a prepared query; if preparing failed, lastError reports that
    // failure.
    if (prepared) {
        q.addBindValue(mark.group);
        q.addBindValue(mark.test_key);
        q.addBindValue(mark.max_rating);
        q.addBindValue(mark.max_error_rate);
    }
    if (!prepared || !q.exec())
        return store::sql_failure(QStringLiteral("cannot set the pass mark"), q.lastError());
    return platform::Result::success();
}

} // namespace desk
