/*
 * Collects one run's title, kind, rows and elapsed time. sheet_begin_run resets those four but
 * leaves the question count, test name and run options as they were, so set those again for each
 * run.
 */
#include "results/ResultSheet.h"

namespace results {

void ResultSheet::sheet_begin_run(const QString& title, TestKind kind) {
    m_title = title;
    m_kind = kind;
    m_rows.clear();
    m_elapsed_ms = 0;
}

// The answer number is not used; rows keep the order of the calls.
void ResultSheet::sheet_add_answer(int, const DetailRow& row) {
    m_rows << row;
}

QString ResultSheet::key_test_title(const QString& test_name) {
    return QStringLiteral("Key test \"") + test_name + QStringLiteral("\" Results");
}

QString ResultSheet::scenario_test_title(const QString& test_name) {
    return QStringLiteral("Scenario test \"") + test_name + QStringLiteral("\" Results");
}

} // namespace results
