/*
 * Joins question entries into the comma list kept in tblTests.tests, reads such a list back
 * against the questions found, and builds the statements that select, insert and update choice
 * tests. Names pass through double_apostrophes. Keys and lists are pasted in unquoted.
 */
#include "store/ChoiceList.h"

#include "store/SqlText.h"

namespace store {

QString key_list_text(const QList<ChoiceEntry>& entries) {
    QStringList ids;
    for (const ChoiceEntry& e : entries)
        ids << e.id;
    return ids.join(',');
}

// Example: stored "12, 7,12" with 7 and 12 found gives 12, 7, 12. An empty stored text splits into
// one empty piece, which matches only an entry with an empty id.
QList<ChoiceEntry> entries_in_stored_order(const QString& stored, const QList<ChoiceEntry>& found) {
    QList<ChoiceEntry> entries;
    const QStringList pieces = stored.split(',');
    for (const QString& piece : pieces) {
        const QString id = piece.trimmed();
        // The first found entry with that id wins; the work grows as pieces times found entries.
        for (const ChoiceEntry& e : found)
            if (e.id == id) {
                entries << e;
                break;
            }
    }
    return entries;
}

QString choice_questions_statement(bool key_test, const QString& list) {
    return QStringLiteral("SELECT key, displayname FROM ") +
           (key_test ? QStringLiteral("tblKeys") : QStringLiteral("tblScenarios")) +
           QStringLiteral(" WHERE key IN (") + list + ')';
}

QString insert_choice_statement(const QString& name, bool key_test,
                                const QList<ChoiceEntry>& entries) {
    // numtests is the entry count, so a key listed twice counts twice.
    return QStringLiteral("INSERT INTO tblTests (testname,numtests,testtype,tests) VALUES ('") +
           double_apostrophes(name) + QStringLiteral("',") + QString::number(entries.size()) +
           QStringLiteral(",'") +
           (key_test ? QStringLiteral("Keyboard") : QStringLiteral("Scenario")) +
           QStringLiteral("','") + key_list_text(entries) + QStringLiteral("')");
}

QString update_choice_statement(const QString& name, const QList<ChoiceEntry>& entries,
                                int test_key) {
    return QStringLiteral("UPDATE tblTests SET testname='") + double_apostrophes(name) +
           QStringLiteral("', tests='") + key_list_text(entries) + QStringLiteral("', numtests=") +
           QString::number(entries.size()) + QStringLiteral(" WHERE key = ") +
           QString::number(test_key);
}

QString test_key_statement(const QString& name) {
    return QStringLiteral("SELECT key FROM tblTests WHERE testname='") + double_apostrophes(name) +
           QStringLiteral("';");
}

} // namespace store
