#pragma once

#include "store/TestEncoding.h"

#include <QString>
#include <QStringList>
#include <optional>

// The filter clause of a test by filter: its sections on category and subcategory
// (column type), how the clause is built from the user's choices, read back from the
// stored text, and the statements that count and store it.
namespace store {

enum class FilterJoin { None, And, Or };

struct FilterSection {
    bool set = false;     // "Is one of" or "Is not one of" chosen
    bool exclude = false; // "Is not one of"
    QStringList values;   // as listed, top to bottom
};

struct FilterChoice {
    FilterSection category;
    FilterSection type;
    FilterJoin join = FilterJoin::None;
};

struct BuiltFilter {
    QString clause;      // always ends with one space
    QString description; // what the count box tells the user
};

// Both sections set without a joining choice use the category section alone.
BuiltFilter build_filter_clause(const FilterChoice& choice);

// The choices a stored clause was built from; nullopt when the text does not follow the
// grammar. Values come back unquoted.
std::optional<FilterChoice> parse_filter_clause(const QString& clause);

// The stored condition of a filter test ("WHERE " + clause split over tests and tests2)
// without its leading "WHERE ".
QString stored_filter_clause(const QString& tests, const QString& tests2);

// Matching active questions: key tests count only custom keys with a combination.
QString filter_count_statement(bool key_test, const QString& clause);
// The values a section can choose from.
QString filter_values_statement(bool key_test, const QString& column);
QString insert_filter_statement(const QString& name, bool key_test, int count,
                                const StoredFilter& stored);
QString update_filter_statement(const QString& name, bool key_test, int count,
                                const StoredFilter& stored, int test_key);
QString stored_filter_statement(int test_key);

} // namespace store
