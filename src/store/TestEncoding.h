#pragma once

#include <QString>
#include <optional>

// How a test's question set is stored in tblTests and turned back into SQL.
namespace store {

// Clauses longer than this are refused before anything is written.
constexpr int max_filter_clause = 510;

struct StoredFilter {
    QString tests;  // "WHERE " + the first 249 characters
    QString tests2; // the rest, from character 250 on ("" when none)
};

// nullopt for a clause of more than 510 characters.
std::optional<StoredFilter> split_filter_clause(const QString& clause);

// A test is a filter test when its stored set begins with "WHERE".
bool is_filter_test(const QString& test_text);

// Grammar checks for stored sets read back from a database, which may come from a
// group folder of unknown origin: only a well-formed set ever reaches a statement.
bool valid_filter_clause(const QString& clause);
bool valid_key_list(const QString& list);
// One question or test key, as it may be placed after "key=".
bool valid_key(const QString& key);

// The question query clause of a test: "WHERE (" + filter + ")" for a filter test,
// "WHERE key IN (" + list + ")" for a choice test; nullopt when the stored set is
// malformed (see refused_test_message).
std::optional<QString> question_clause(const QString& test_text);
QString key_question_query(const QString& clause);
QString scenario_question_query(const QString& clause);

// What the user is told when a stored set is refused.
QString refused_test_message();

} // namespace store
