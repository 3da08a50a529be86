/*
 * Reads the desk's key confusions with one grouped statement. It splits each erroneous answer's
 * error details into single pressed combinations and counts them per expected combination, both in
 * total and over distinct traders.
 */
#include "desk/DeskConfusion.h"

#include "store/SqlFailure.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace desk {

platform::Result read_desk_confusions(const QString& connection, const DeskQuery& query,
                                      QList<Confusion>& confusions) {
    confusions.clear();
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    // A scenario's wrong choice is not a key pressed, so only key runs count.
    const bool prepared = q.prepare(QStringLiteral(
        "SELECT a.expected, w.pressed, count(*), count(DISTINCT a.trader) "
        "FROM runs r JOIN answers a ON a.run_id = r.run_id "
        "  CROSS JOIN LATERAL unnest(string_to_array(a.error_details, ', ')) AS w(pressed) "
        "WHERE r.group_name = ? AND r.kind = 'Keyboard' AND (? = '' OR r.mode = ?) "
        "  AND r.started >= CAST(? AS timestamptz) AND a.errors > 0 AND w.pressed <> '' "
        "GROUP BY a.expected, w.pressed ORDER BY 3 DESC, 1, 2"));
    if (prepared) {
        // The mode is bound twice for "? = '' OR r.mode = ?". The values follow the placeholders
        // in order: group, mode, mode, period start.
        const QString mode = desk_mode(query);
        for (const QVariant& v :
             {QVariant(query.group), QVariant(mode), QVariant(mode), QVariant(desk_since(query))})
            q.addBindValue(v);
    }
    // A failed prepare is reported through lastError just like a failed exec. Either way the list
    // stays empty.
    if (!prepared || !q.exec())
        return store::sql_failure(QStringLiteral("cannot read the desk's confusions"),
                                  q.lastError());
    // E.g. error details "Ctrl+C, Ctrl+V" for expected "Ctrl+X" add one to each of two pairs.
    while (q.next())
        confusions << Confusion{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                                q.value(3).toInt()};
    return platform::Result::success();
}

} // namespace desk
