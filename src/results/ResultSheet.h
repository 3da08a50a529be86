#pragma once

#include <QList>
#include <QString>

namespace results {

enum class TestKind { Key, Scenario };

// One answered question as the run recorded it.
struct DetailRow {
    QString question;
    qint64 time_ms = 0; // from the question shown to the key that decided it
    int errors = 0;     // wrong answers given before it was finished
    QString best_choice;
    QString error_details;
    int question_key = 0; // the question's key in its group, 0 when not known
};

// What a run hands to the results window: the title, the test's name and how it was
// run, the number of questions the run was set to ask, the elapsed time and one row per
// answered question, in answer order. Times are whole milliseconds and counts integers;
// only the results window and the report turn them into text, in the user's locale.
class ResultSheet {
public:
    // A new run starts with no rows, so a run that ends before its first answer shows
    // none rather than a row left over from the run before.
    void sheet_begin_run(const QString& title, TestKind kind = TestKind::Key);
    // Rows follow in answer order, the first answer of a run in row 1.
    void sheet_add_answer(int number, const DetailRow& row);
    void sheet_set_elapsed(qint64 milliseconds) { m_elapsed_ms = milliseconds; }
    void sheet_set_question_count(int count) { m_question_count = count; }
    // The test's name and the run options line ("Practice run in ... order").
    void sheet_set_run(const QString& test_name, const QString& run_options) {
        m_test_name = test_name;
        m_run_options = run_options;
    }

    QString title() const { return m_title; }
    TestKind kind() const { return m_kind; }
    int question_count() const { return m_question_count; }
    qint64 elapsed_ms() const { return m_elapsed_ms; }
    QString test_name() const { return m_test_name; }
    QString run_options() const { return m_run_options; }
    const QList<DetailRow>& rows() const { return m_rows; }

    static QString key_test_title(const QString& test_name);
    static QString scenario_test_title(const QString& test_name);

private:
    QString m_title;
    TestKind m_kind = TestKind::Key;
    int m_question_count = 0;
    qint64 m_elapsed_ms = 0;
    QString m_test_name;
    QString m_run_options;
    QList<DetailRow> m_rows;
};

} // namespace results
