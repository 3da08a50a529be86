#pragma once

#include <QString>

namespace store {

// One test of the open group as the test list holds it.
struct TestRow {
    int key = 0;
    int numtests = 0;
    QString name;
    QString tests;        // the stored question set: keys, or a WHERE clause for a filter test
    bool key_test = true; // a key test, else a scenario test
    // The key as stored: a database from elsewhere may hold one that is no number.
    QString stored_key{};

    bool is_filter() const { return tests.left(5) == QLatin1String("WHERE"); }
};

} // namespace store
