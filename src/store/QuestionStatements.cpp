/*
 * Builds the SQL text that lists, counts, writes and deletes the custom keys of tblKeys and the
 * scenario questions of tblScenarios. Every user text goes through quoted, which doubles its
 * apostrophes, and every key is written with QString::number, so no value closes its own literal.
 * Some statements keep the Access forms "DELETE * FROM" and "DISTINCT(column)", which
 * to_engine_sql turns into SQLite's when Query::open runs them. The scenario insert and update
 * take their option type and choices from values_of, so both store a question the same way.
 */
#include "store/QuestionStatements.h"

#include "store/SqlText.h"

#include <QRegularExpression>
#include <QStringList>

namespace store {

namespace {
// O'Neil becomes 'O''Neil'.
QString quoted(const QString& text) {
    return '\'' + double_apostrophes(text) + '\'';
}

// The values the two statements share, trimmed where the user typed them.
struct Values {
    QString optiontype;
    Choices choices;
};

// A multiple-choice question stores "M" and its five trimmed choices. A key-answer question stores
// "K" with the custom key's number in choice1 and leaves choices 2 to 5 empty.
Values values_of(const ScenarioEntries& e) {
    Values v;
    v.optiontype = e.multiple ? QStringLiteral("M") : QStringLiteral("K");
    if (e.multiple) {
        for (int i = 0; i < choice_count; ++i)
            v.choices[i] = e.choices[i].trimmed();
    } else {
        v.choices[0] = QString::number(e.answer_key);
    }
    return v;
}

} // namespace

QString order_for_mode(const QString& order, ListMode mode) {
    // Anchored at the start, so only the first column of the order is swapped. \b keeps a longer
    // name such as "keysfoo" from matching. Without regard to case: "Keys, displayname" in
    // Scenarios mode gives "optiontype, displayname".
    static const QRegularExpression kind_column(QStringLiteral("^(keys|optiontype)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    // replace works in place, so the const argument is copied first.
    QString mapped = order;
    return mapped.replace(kind_column, mode == ListMode::CustomKeys ? QStringLiteral("keys")
                                                                    : QStringLiteral("optiontype"));
}

QString question_table(ListMode mode) {
    return mode == ListMode::CustomKeys ? QStringLiteral("tblKeys")
                                        : QStringLiteral("tblScenarios");
}

QString question_count_statement(ListMode mode) {
    return QStringLiteral("SELECT count(key) AS totcnt FROM ") + question_table(mode);
}

QString question_list_statement(ListMode mode, const QString& order) {
    const QString columns =
        mode == ListMode::CustomKeys
            ? QStringLiteral("SELECT key,keys,displayname,category,type FROM ")
            : QStringLiteral("SELECT key,optiontype,displayname,category,type FROM ");
    return columns + question_table(mode) + QStringLiteral(" ORDER BY ") +
           order_for_mode(order, mode);
}

QString question_delete_statement(ListMode mode, qint64 key) {
    return QStringLiteral("DELETE * FROM ") + question_table(mode) + QStringLiteral(" WHERE key=") +
           QString::number(key);
}

QString scenario_kind_text(const QString& optiontype) {
    // Only exactly "K" is a key answer; any other text, empty included, reads as "Choice".
    return optiontype == QLatin1String("K") ? QStringLiteral("Key") : QStringLiteral("Choice");
}

QString name_count_statement(const QString& table, const QString& name) {
    return QStringLiteral("SELECT count(key) as totcnt FROM ") + table +
           QStringLiteral(" WHERE displayname=") + quoted(name);
}

QString distinct_statement(const QString& table, const QString& column) {
    // The trailing ";" is accepted by StatementRows::read, which allows only blanks after the one
    // statement.
    return QStringLiteral("SELECT DISTINCT(") + column + QStringLiteral(") FROM ") + table +
           QStringLiteral(" ORDER BY ") + column + ';';
}

QString insert_key_statement(const QuestionRow& row) {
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

QString insert_scenario_statement(const ScenarioEntries& e) {
    const Values v = values_of(e);
    // Order must follow the column list of the INSERT below. imagepath and imagefile are stored as
    // given, untrimmed.
    QStringList values{e.name.trimmed(), e.category.trimmed(), e.type.trimmed(),
                       v.optiontype,     e.imagepath,          e.imagefile};
    // Choices are appended in array order, so element 0 lands in choice1 and element 4 in choice5.
    for (const QString& c : v.choices)
        values << c;
    values << e.scenario.trimmed() << e.reason.trimmed();
    QStringList quoted_values;
    for (const QString& value : values)
        quoted_values << quoted(value);
    return QStringLiteral("INSERT INTO tblScenarios (displayname,category,type,optiontype,"
                          "imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,"
                          "reason) VALUES (") +
           quoted_values.join(',') + ')';
}

QString update_scenario_statement(const ScenarioEntries& e, qint64 key) {
    const Values v = values_of(e);
    QString s = QStringLiteral("UPDATE tblScenarios SET displayname=") + quoted(e.name.trimmed()) +
                QStringLiteral(", category=") + quoted(e.category.trimmed()) +
                QStringLiteral(", type=") + quoted(e.type.trimmed()) +
                QStringLiteral(", optiontype=") + quoted(v.optiontype) +
                QStringLiteral(", imagepath=") + quoted(e.imagepath) +
                QStringLiteral(", imagefile=") + quoted(e.imagefile) + ',';
    // Writes choice1 to choice5 from the array's elements 0 to 4, each followed by a comma before
    // scenario.
    for (int i = 0; i < choice_count; ++i)
        s += QStringLiteral(" choice%1=").arg(i + 1) + quoted(v.choices[i]) + ',';
    return s + QStringLiteral(" scenario=") + quoted(e.scenario.trimmed()) +
           QStringLiteral(", reason=") + quoted(e.reason.trimmed()) +
           QStringLiteral(" WHERE key=") + QString::number(key);
}

QString scenario_row_statement(qint64 key) {
    return QStringLiteral("SELECT * FROM tblScenarios WHERE key=") + QString::number(key);
}

QString custom_key_name_statement(qint64 key) {
    return QStringLiteral("SELECT displayname FROM tblKeys WHERE key=") + QString::number(key);
}

QString custom_key_by_name_statement(const QString& name) {
    return QStringLiteral("SELECT key FROM tblKeys WHERE displayname=") + quoted(name);
}

QString custom_key_count_statement() {
    return QStringLiteral("SELECT count(key) as totcnt FROM tblKeys;");
}

QString custom_key_list_statement() {
    // keys is NOCASE in the schema, so "none" in any case is left out as well.
    return QStringLiteral(
        "SELECT DISTINCT(displayname) FROM tblKeys WHERE keys <> 'None' ORDER BY displayname;");
}

} // namespace store
