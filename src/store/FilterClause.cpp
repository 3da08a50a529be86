/*
 * Builds and parses the WHERE clause of a filter test: an IN or NOT IN section over category, over
 * type, or both joined by AND or OR, with each value quoted and apostrophes doubled.
 * build_filter_clause also gives a readable description. parse_filter_clause reads back exactly
 * the text section_clause writes, down to the space after each closing bracket pair. The remaining
 * functions wrap clauses in the statements that count, list, store and read filter tests.
 */
#include "store/FilterClause.h"

#include "store/SqlText.h"

#include <QRegularExpression>

namespace store {

namespace {

QString literal(const QString& value) {
    return '\'' + double_apostrophes(value) + '\'';
}

QString literals(const QStringList& values) {
    QStringList quoted;
    for (const QString& v : values)
        quoted << literal(v);
    return quoted.join(',');
}

// Example: an excluding category section with values A and B's gives "(category NOT IN
// ('A','B''s')) ", with a trailing space that the joins and the parser rely on.
QString section_clause(const QString& column, const FilterSection& section) {
    return '(' + column + ' ' + (section.exclude ? QStringLiteral("NOT ") : QString()) +
           QStringLiteral("IN (") + literals(section.values) + QStringLiteral(")) ");
}

QString section_description(const QString& heading, const FilterSection& section) {
    return heading + (section.exclude ? QStringLiteral("NOT ") : QString()) +
           QStringLiteral("one of: \n") + literals(section.values) + '\n';
}

QString table(bool key_test) {
    return key_test ? QStringLiteral("tblKeys") : QStringLiteral("tblScenarios");
}

QString testtype(bool key_test) {
    return key_test ? QStringLiteral("Keyboard") : QStringLiteral("Scenario");
}

// Reads one section at `pos` of the clause; moves `pos` past it.
std::optional<FilterSection> read_section(const QString& clause, const QString& column,
                                          qsizetype& pos) {
    // Anchored at pos, so the section must start exactly there, and the column found must be the
    // one asked for.
    static const QRegularExpression head(QStringLiteral("\\((category|type) (NOT )?IN \\("));
    static const QRegularExpression value(QStringLiteral("'((?:[^']|'')*)'"));
    const auto h = head.match(clause, pos, QRegularExpression::NormalMatch,
                              QRegularExpression::AnchorAtOffsetMatchOption);
    if (!h.hasMatch() || h.captured(1) != column)
        return std::nullopt;
    FilterSection section{true, h.capturedLength(2) > 0, {}};
    pos = h.capturedEnd();
    for (;;) {
        const auto v = value.match(clause, pos, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!v.hasMatch())
            return std::nullopt;
        // Doubled apostrophes are undone: 'O''Brien' reads as O'Brien.
        section.values << v.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        pos = v.capturedEnd();
        // Values are separated by a bare comma, as literals() joins them.
        if (clause.mid(pos, 1) != QLatin1String(","))
            break;
        ++pos;
    }
    // The section must close with exactly ")) ", as section_clause ends it.
    if (clause.mid(pos, 3) != QLatin1String(")) "))
        return std::nullopt;
    pos += 3;
    return section;
}

} // namespace

BuiltFilter build_filter_clause(const FilterChoice& choice) {
    const QString category = section_clause(QStringLiteral("category"), choice.category);
    const QString type = section_clause(QStringLiteral("type"), choice.type);
    const QString category_text =
        section_description(QStringLiteral("Category is "), choice.category);
    const QString type_text = section_description(QStringLiteral("Subcategory is "), choice.type);
    // Without a category set, the type section is returned alone.
    if (!choice.category.set)
        return {type, type_text};
    // A join of None drops the type section even when it is set.
    if (!choice.type.set || choice.join == FilterJoin::None)
        return {category, category_text};
    const QString join =
        choice.join == FilterJoin::And ? QStringLiteral("AND") : QStringLiteral("OR");
    // Example: "(category IN ('A')) AND (type IN ('x')) ", with the description's parts on
    // separate lines.
    return {category + join + ' ' + type, category_text + join + '\n' + type_text};
}

std::optional<FilterChoice> parse_filter_clause(const QString& clause) {
    if (!valid_filter_clause(clause))
        return std::nullopt;
    FilterChoice choice;
    qsizetype pos = 0;
    // A type-only clause is recognised by its opening "(type ".
    if (clause.startsWith(QLatin1String("(type "))) {
        const auto type = read_section(clause, QStringLiteral("type"), pos);
        if (!type)
            return std::nullopt;
        choice.type = *type;
        return choice;
    }
    const auto category = read_section(clause, QStringLiteral("category"), pos);
    if (!category)
        return std::nullopt;
    choice.category = *category;
    // A category-only clause ends exactly where its section's trailing space was consumed.
    if (pos == clause.size())
        return choice;
    // Any text other than "AND " here is taken as OR, and three characters are skipped for "OR ".
    const bool and_join = clause.mid(pos, 4) == QLatin1String("AND ");
    choice.join = and_join ? FilterJoin::And : FilterJoin::Or;
    pos += and_join ? 4 : 3;
    const auto type = read_section(clause, QStringLiteral("type"), pos);
    if (!type || pos != clause.size())
        return std::nullopt;
    choice.type = *type;
    return choice;
}

QString stored_filter_clause(const QString& tests, const QString& tests2) {
    // The two stored columns are joined, and the clause is read from the seventh character of the
    // result.
    return (tests + tests2).mid(6);
}

QString filter_count_statement(bool key_test, const QString& clause) {
    // Keyboard counts also leave out questions whose keys column is 'None'.
    if (key_test)
        return QStringLiteral("SELECT key FROM tblKeys WHERE (") + clause +
               QStringLiteral(") AND keys <> 'None'");
    return QStringLiteral("SELECT key FROM tblScenarios WHERE (") + clause + ')';
}

QString filter_values_statement(bool key_test, const QString& column) {
    // The column name is pasted in as given, unquoted.
    return QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") +
           table(key_test) + QStringLiteral(" ORDER by ") + column;
}

QString insert_filter_statement(const QString& name, bool key_test, int count,
                                const StoredFilter& stored) {
    return QStringLiteral("INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) "
                          "VALUES (") +
           literal(name) + ',' + literal(testtype(key_test)) + ',' + QString::number(count) + ',' +
           literal(stored.tests) + ',' + literal(stored.tests2) + ')';
}

QString update_filter_statement(const QString& name, bool key_test, int count,
                                const StoredFilter& stored, int test_key) {
    return QStringLiteral("UPDATE tblTests SET testname=") + literal(name) +
           QStringLiteral(", testtype=") + literal(testtype(key_test)) +
           QStringLiteral(", numtests=") + QString::number(count) + QStringLiteral(", tests=") +
           literal(stored.tests) + QStringLiteral(", tests2=") + literal(stored.tests2) +
           QStringLiteral(" WHERE key = ") + QString::number(test_key);
}

QString stored_filter_statement(int test_key) {
    return QStringLiteral("SELECT tests,tests2 FROM tblTests WHERE key=") +
           QString::number(test_key);
}

} // namespace store
