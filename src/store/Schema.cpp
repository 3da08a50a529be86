/*
 * Gives the three CREATE TABLE statements that make an empty group database, with the columns that
 * the question and test statements read and write.
 */
#include "store/Schema.h"

namespace store {

// key is declared INTEGER PRIMARY KEY, so it is the table's rowid, and inserts that leave it out,
// as insert_key_statement and insert_scenario_statement do, get the next unused one. NOCASE also
// makes displayname=... in name_count_statement and custom_key_by_name_statement match regardless
// of case.
QStringList schema_statements() {
    // Keys are never given out twice (AUTOINCREMENT): they outlive their rows in
    // category.cfg and in tests. Texts compare, sort and DISTINCT without case.
    return {
        QStringLiteral("CREATE TABLE tblKeys (key INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "displayname TEXT COLLATE NOCASE, keys TEXT COLLATE NOCASE, "
                       "category TEXT COLLATE NOCASE, type TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE tblScenarios (key INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "displayname TEXT COLLATE NOCASE, category TEXT COLLATE NOCASE, "
                       "type TEXT COLLATE NOCASE, optiontype TEXT COLLATE NOCASE, "
                       "imagepath TEXT COLLATE NOCASE, imagefile TEXT COLLATE NOCASE, "
                       "choice1 TEXT COLLATE NOCASE, choice2 TEXT COLLATE NOCASE, "
                       "choice3 TEXT COLLATE NOCASE, choice4 TEXT COLLATE NOCASE, "
                       "choice5 TEXT COLLATE NOCASE, scenario TEXT COLLATE NOCASE, "
                       "reason TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE tblTests (key INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "testname TEXT COLLATE NOCASE, testtype TEXT COLLATE NOCASE, "
                       "numtests INTEGER, tests TEXT COLLATE NOCASE, tests2 TEXT COLLATE NOCASE)"),
    };
}

} // namespace store
