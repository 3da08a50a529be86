/*
 * A stored test selection is either a filter clause starting "WHERE " or a comma list of keys.
 * question_clause checks that text against a strict grammar and gives the WHERE clause that
 * key_question_query and scenario_question_query complete. Text that fails gives nullopt, and
 * refused_test_message words that for the user. split_filter_clause divides a new filter clause
 * into two stored parts.
 */
#include "store/TestEncoding.h"

#include <QRegularExpression>

namespace store {

namespace {
// With "WHERE " in front, the first part is 6 + 249 = 255 characters.
constexpr int first_part = 249;
const QString where = QStringLiteral("WHERE ");

QString section_pattern(const QString& column) {
    // One quoted literal, a doubled apostrophe inside it allowed: 'Bob''s'.
    const QString literal = QStringLiteral("'(?:[^']|'')*'");
    // One section, trailing space included: "(category IN ('a','b')) " or "(type NOT IN ('x')) ".
    return QStringLiteral("\\(") + column + QStringLiteral(" (?:NOT )?IN \\(") + literal +
           QStringLiteral("(?:,") + literal + QStringLiteral(")*\\)\\) ");
}
} // namespace

std::optional<StoredFilter> split_filter_clause(const QString& clause) {
    if (clause.size() > max_filter_clause)
        return std::nullopt;
    // A 300-character clause gives "WHERE " plus its first 249 characters and then the remaining
    // 51.
    return StoredFilter{where + clause.left(first_part), clause.mid(first_part)};
}

bool is_filter_test(const QString& test_text) {
    return test_text.left(5) == QLatin1String("WHERE");
}

bool valid_filter_clause(const QString& clause) {
    // A category section, optionally followed by AND or OR and a type section, or a type section
    // alone; nothing else.
    static const QRegularExpression grammar(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:") + section_pattern(QStringLiteral("category")) +
        QStringLiteral("(?:(?:AND|OR) ") + section_pattern(QStringLiteral("type")) +
        QStringLiteral(")?|") + section_pattern(QStringLiteral("type")) + QStringLiteral(")")));
    return clause.size() <= max_filter_clause && grammar.match(clause).hasMatch();
}

bool valid_key_list(const QString& list) {
    static const QRegularExpression grammar(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d{1,18}(?:,\\d{1,18})*")));
    return grammar.match(list).hasMatch();
}

bool valid_key(const QString& key) {
    return !key.contains(',') && valid_key_list(key);
}

std::optional<QString> question_clause(const QString& test_text) {
    // is_filter_test checks "WHERE" without its space; the next test insists on "WHERE ".
    if (is_filter_test(test_text)) {
        const QString clause = test_text.mid(where.size());
        if (!test_text.startsWith(where) || !valid_filter_clause(clause))
            return std::nullopt;
        return QStringLiteral("WHERE (") + clause + QStringLiteral(")");
    }
    if (!valid_key_list(test_text))
        return std::nullopt;
    // "3,7" gives "WHERE key IN (3,7)".
    return QStringLiteral("WHERE key IN (") + test_text + QStringLiteral(")");
}

QString key_question_query(const QString& clause) {
    // The clause was put in parentheses by question_clause, so an OR inside it does not bind with
    // this AND.
    return QStringLiteral("SELECT key, displayname, keys FROM tblKeys ") + clause +
           QStringLiteral(" AND keys <> 'None'");
}

QString scenario_question_query(const QString& clause) {
    return QStringLiteral("SELECT * FROM tblScenarios ") + clause;
}

QString refused_test_message() {
    return QStringLiteral("This test's stored question selection is damaged or was not made "
                          "by Brevik, so it was not run.\n\nPlease delete the test and create "
                          "it again.");
}

} // namespace store
