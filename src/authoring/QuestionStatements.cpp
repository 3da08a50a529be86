/*
 * Builds the SQL texts the catalogue runs for questions: count, list, delete, name count, distinct
 * values, and the insert and update of a custom key. Text values go through quoted, numeric keys
 * through QString::number, and the table depends on the mode.
 */
#include "authoring/QuestionStatements.h"

#include "authoring/QuestionSort.h"
#include "store/SqlText.h"

namespace authoring {

namespace {
QString quoted(const QString& text) {
    // Wraps the text from store::double_apostrophes in single quotes.
    return '\'' + store::double_apostrophes(text) + '\'';
}
} // namespace

QString question_table(ListMode mode) {
    return mode == ListMode::CustomKeys ? QStringLiteral("tblKeys")
                                        : QStringLiteral("tblScenarios");
}

QString question_count_statement(ListMode mode) {
    return QStringLiteral("SELECT count(key) AS totcnt FROM ") + question_table(mode);
}

QString question_list_statement(ListMode mode, const QString& order) {
    // The second selected column is keys for custom keys and optiontype for scenarios;
    // order_for_mode adjusts the order for the mode before it is appended.
    const QString columns =
        mode == ListMode::CustomKeys
            ? QStringLiteral("SELECT key,keys,displayname,category,type FROM ")
            : QStringLiteral("SELECT key,optiontype,displayname,category,type FROM ");
    return columns + question_table(mode) + QStringLiteral(" ORDER BY ") +
           order_for_mode(order, mode);
}

QString question_delete_statement(ListMode mode, qint64 key) {
    // With custom keys and key 42, for example, this gives "DELETE * FROM tblKeys WHERE key=42".
    return QStringLiteral("DELETE * FROM ") + question_table(mode) + QStringLiteral(" WHERE key=") +
           QString::number(key);
}

QString scenario_kind_text(const QString& optiontype) {
    // Only exactly "K" counts as a key answer; "k", an empty text or any other value gives
    // "Choice".
    return optiontype == QLatin1String("K") ? QStringLiteral("Key") : QStringLiteral("Choice");
}

QString name_count_statement(const QString& table, const QString& name) {
    return QStringLiteral("SELECT count(key) as totcnt FROM ") + table +
           QStringLiteral(" WHERE displayname=") + quoted(name);
}

QString distinct_statement(const QString& table, const QString& column) {
    // The table and column are inserted as given, without quoting.
    return QStringLiteral("SELECT DISTINCT(") + column + QStringLiteral(") FROM ") + table +
           QStringLiteral(" ORDER BY ") + column + ';';
}

QString insert_key_statement(const QuestionRow& row) {
    // The key column is left out of the insert, so no value is written for it.
    return QStringLiteral("INSERT INTO tblKeys (displayname,keys,category,type) VALUES (") +
           quoted(row.name) + ',' + quoted(row.keys) + ',' + quoted(row.category) + ',' +
           quoted(row.type) + ')';
}

QString update_key_statement(const QuestionRow& row, qint64 key) {
    return QStringLiteral("UPDATE tblKeys SET displayname=") + quoted(row.name) +
           QStringLiteral(",keys=") + quoted(row.keys) + QStringLiteral(",category=") +
           quoted(row.category) + QStringLiteral(",type=") + quoted(row.type) +
           QStringLiteral(" WHERE key=") + QString::number(key);
}

} // namespace authoring
