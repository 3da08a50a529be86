#pragma once

#include <QList>
#include <QString>

namespace results {

enum class TestKind { Key, Scenario };

// One answered question as the results window lists it; all values are the texts shown.
struct DetailRow {
    QString question;
    QString time;
    QString errors;
    QString best_choice;
    QString error_details;
    int question_key = 0; // the question's key in its group, 0 when not known
};

// What a run hands to the results window: the title, the test's name and how it was
// run, the number of questions the run was set to ask, the elapsed time and one row per
// answered question, in answer order.
class ResultSheet {
public:
    // A new run starts with no rows, so a run that ends before its first answer shows
    // none rather than a row left over from the run before.
    void sheet_begin_run(const QString& title);
    // Rows follow in answer order, the first answer of a run in row 1.
    void sheet_add_answer(int number, const DetailRow& row);
    void sheet_set_elapsed(const QString& seconds) { m_elapsed = seconds; }
    void sheet_set_question_count(const QString& count) { m_question_count = count; }
    // The test's name and the run options line ("Practice run in ... order").
    void sheet_set_run(const QString& test_name, const QString& run_options) {
        m_test_name = test_name;
        m_run_options = run_options;
    }

    QString title() const { return m_title; }
    QString question_count() const { return m_question_count; }
    QString elapsed() const { return m_elapsed; }
    QString test_name() const { return m_test_name; }
    QString run_options() const { return m_run_options; }
    const QList<DetailRow>& rows() const { return m_rows; }

    static QString key_test_title(const QString& test_name);
    static QString scenario_test_title(const QString& test_name);

private:
    QString m_title;
    QString m_question_count;
    QString m_elapsed;
    QString m_test_name;
    QString m_run_options;
    QList<DetailRow> m_rows;
};

} // namespace results
