#pragma once

#include <QString>

struct sqlite3;

// Names that are unique "without regard to case" (questions, tests, categories) are
// compared by full Unicode case folding, here and in the group database alike, so that
// "КУПИТЬ" and "Купить", or "STRASSE" and "Straße", are one name wherever the program
// asks.
namespace store {

QString folded(const QString& name);
bool same_name(const QString& a, const QString& b);
// The order of names with case aside: the code points of their folded forms.
int compare_names(const QString& a, const QString& b);

// Makes the connection's NOCASE, the collation of every text column, fold all of
// Unicode instead of A-Z only; the statements and the stored rows stay as they are.
bool fold_case_in_database(sqlite3* db);

} // namespace store
