/*
 * Quotes text for SQL literals and rewrites two Access forms of a statement into SQLite's.
 */
#include "store/SqlText.h"

#include <QRegularExpression>

namespace store {

QString double_apostrophes(const QString& text) {
    QString quoted = text;
    return quoted.replace('\'', QStringLiteral("''"));
}

QString to_engine_sql(const QString& statement) {
    static const QRegularExpression delete_star(QStringLiteral("^(\\s*DELETE)\\s+\\*\\s+(FROM\\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    // "DISTINCT(category)" would name the result column "(category)" in SQLite.
    static const QRegularExpression distinct_paren(
        QStringLiteral("\\bDISTINCT\\s*\\(\\s*(\\w+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString sql = statement;
    // Keeps DELETE and FROM as spelled and drops the star: "delete * from t" becomes "delete from
    // t".
    sql.replace(delete_star, QStringLiteral("\\1 \\2"));
    // "DISTINCT(category)" becomes "DISTINCT category".
    sql.replace(distinct_paren, QStringLiteral("DISTINCT \\1"));
    return sql;
}

} // namespace store
