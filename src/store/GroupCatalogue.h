#pragma once

#include "platform/Result.h"
#include "store/ChoiceList.h"
#include "store/KeyQuestion.h"
#include "store/QuestionRow.h"
#include "store/ScenarioEntries.h"
#include "store/ScenarioQuestion.h"
#include "store/TestEncoding.h"
#include "store/TestRow.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace store {

class GroupSession;

// What a window asks of the open group's tests and questions, answered in values. The
// statements and the shared query and command stay in here: the engine refusing a read
// is announced once through the session (engineError) and the read answers nothing; a
// failed save or delete is announced as updateFailed and its result says so.
class GroupCatalogue {
public:
    explicit GroupCatalogue(GroupSession& session);

    // ---- tests
    // The tests of a kind in `order` (an ORDER BY text); nullopt when even the count was
    // refused, so nothing can be run or changed.
    std::optional<QList<TestRow>> tests(bool key_test, const QString& order);
    // The questions a test of the kind could be made of (0 when unread).
    int questions_for_tests(bool key_test);
    platform::Result delete_test(int key);

    // A test's stored question set, read afresh; nullopt when unread.
    struct StoredTest {
        bool found = false; // false: deleted elsewhere since the list was filled
        QString tests;      // tests and tests2 joined
    };
    std::optional<StoredTest> stored_test(int key);
    // The questions a test's clause (from question_clause) selects.
    std::optional<QList<KeyQuestion>> key_questions(const QString& clause);
    // Scenario questions with the custom key that answers each key-answer question.
    std::optional<QList<ScenarioQuestion>> scenario_questions(const QString& clause);
    // A filter test's stored count follows its questions.
    platform::Result set_question_count(int key, int count);

    // Tests by choices.
    QList<ChoiceEntry> choice_entries(bool key_test, const QString& key_list);
    platform::Result insert_choice_test(const QString& name, bool key_test,
                                        const QList<ChoiceEntry>& entries);
    platform::Result update_choice_test(const QString& name, const QList<ChoiceEntry>& entries,
                                        int key);
    // The newest test of that name (0 when there is none).
    int newest_test_key(const QString& name);

    // Tests by filter.
    QStringList filter_values(bool key_test, const QString& column);
    // The stored clause without its "WHERE "; nullopt when unread.
    std::optional<QString> stored_filter(int key);
    // How many active questions the clause selects; nullopt when refused.
    std::optional<int> filter_count(bool key_test, const QString& clause);
    platform::Result insert_filter_test(const QString& name, bool key_test, int count,
                                        const StoredFilter& stored);
    platform::Result update_filter_test(const QString& name, bool key_test, int count,
                                        const StoredFilter& stored, int key);

    // ---- questions
    // The questions of a mode in `order`, as the lists show them (a scenario's kind as
    // "Key" or "Choice"); empty when there are none or they could not be read.
    QList<QuestionRow> questions(ListMode mode, const QString& order);
    // Not guarded: a failure is reported as an engine error naming the question.
    platform::Result delete_question(ListMode mode, const QuestionRow& row);
    // A question of that name exists, letter case aside (the engine's comparison).
    bool question_name_taken(ListMode mode, const QString& name);
    // The distinct categories and subcategories of the mode's questions, as stored.
    struct CategoryValues {
        QStringList categories;
        QStringList subcategories;
    };
    CategoryValues category_values(ListMode mode);

    // Custom keys: `row.id` names the key changed when `modify`.
    platform::Result save_custom_key(const QuestionRow& row, bool modify);
    QString custom_key_name(qint64 key);
    qint64 custom_key_by_name(const QString& name);
    // The names of the custom keys a scenario can be answered with.
    QStringList answer_key_names();

    // Every custom key, by name, for the CSV exchange; nullopt when unread.
    std::optional<QList<QuestionRow>> custom_keys_by_name();
    // Changes that go in together or not at all (a CSV import).
    platform::Result change_all_or_none(const QStringList& statements);

    // Scenario questions.
    std::optional<ScenarioEntries> scenario(qint64 key);
    platform::Result save_scenario(const ScenarioEntries& entries, bool modify, qint64 key);

private:
    // Runs a read on the shared query; refused, it is announced and nothing is read.
    template <typename Read> auto read(const QString& statement, Read&& read_rows);
    std::optional<qint64> count(const QString& statement);
    // A save or delete whose failure shows the common failure message.
    platform::Result guarded(const QString& statement);
    std::optional<QString> looked_up_text(const QString& statement, const QString& column);

    GroupSession& m_session;
};

} // namespace store
