/*
 * Answers each catalogue request by building a statement, running it on the session's one shared
 * query or command, and turning the rows into plain values. Every read passes through read, which
 * opens the statement, hands the open query to a row reader, closes it, and answers nullopt after
 * announcing engineError when the engine refuses. count and looked_up_text are reads with fixed
 * row readers. Saves and deletes mostly go through guarded, which emits updateFailed on failure
 * and still hands the result back. Because all reads share ADOQuery1, a row reader must not start
 * another read; the nested lookups in scenario_questions run only after the outer read has closed
 * the query.
 */
#include "store/GroupCatalogue.h"

#include "store/FilterClause.h"
#include "store/GroupSession.h"
#include "store/QuestionStatements.h"
#include "store/StatementBatch.h"

namespace store {

namespace {
// Maps the kind flag to the testtype text stored in tblTests: true gives "Keyboard", false gives
// "Scenario".
QString kind_name(bool key_test) {
    return key_test ? QStringLiteral("Keyboard") : QStringLiteral("Scenario");
}

// Moves the query back to its first row and collects the column's text from every row; a result
// with no rows gives an empty list.
QStringList column_texts(Query& query, const QString& column) {
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << query.text(column);
    return values;
}
} // namespace

GroupCatalogue::GroupCatalogue(GroupSession& session) : m_session(session) {}

// The reader's own return type becomes Value, so a reader may return a list, a pair or even an
// optional; the result is nullopt only when the open is refused, otherwise it is whatever the
// reader built, an empty list included.
template <typename Read> auto GroupCatalogue::read(const QString& statement, Read&& read_rows) {
    Query& query = m_session.ADOQuery1;
    using Value = decltype(read_rows(query));
    // A refused open emits engineError once with the engine's own text, and the row reader never
    // runs.
    const platform::Result opened = query.open(statement);
    if (!opened) {
        emit m_session.engineError(opened.error);
        return std::optional<Value>();
    }
    std::optional<Value> value = read_rows(query);
    // The query is closed after the reader returns, so the next read on the shared query starts
    // afresh.
    query.close();
    return value;
}

std::optional<qint64> GroupCatalogue::count(const QString& statement) {
    // Every count statement must name its count column totcnt; the value is taken from the current
    // row without moving.
    return read(statement, [](Query& q) { return q.integer(QStringLiteral("totcnt")); });
}

platform::Result GroupCatalogue::guarded(const QString& statement) {
    // Runs on the shared command; on failure the common updateFailed signal is emitted and the
    // result, with its error, still goes back to the caller.
    const platform::Result done = m_session.ADOCommand1.execute(statement);
    if (!done)
        emit m_session.updateFailed();
    return done;
}

std::optional<QString> GroupCatalogue::looked_up_text(const QString& statement,
                                                      const QString& column) {
    // No row gives an empty string rather than nullopt, so nullopt means only that the engine
    // refused the statement.
    return read(statement, [&](Query& q) { return q.eof() ? QString() : q.text(column); });
}

// ---- tests --------------------------------------------------------------------------

std::optional<QList<TestRow>> GroupCatalogue::tests(bool key_test, const QString& order) {
    const QString kind = kind_name(key_test);
    // The count comes first: a refused count answers nullopt, and zero tests answers an empty list
    // without a second read.
    const std::optional<qint64> total = count(
        QStringLiteral("SELECT count(key) as totcnt FROM tblTests WHERE testtype='") + kind + '\'');
    if (!total)
        return std::nullopt;
    if (*total == 0)
        return QList<TestRow>();
    // `order` is appended after ORDER BY as given. Each row carries the key twice, as a number and
    // as its text, plus the kind flag it was read for.
    const auto rows = read(
        QStringLiteral("SELECT testname, key, numtests, tests FROM tblTests WHERE testtype='") +
            kind + QStringLiteral("' ORDER BY ") + order,
        [key_test](Query& q) {
            QList<TestRow> list;
            for (q.first(); !q.eof(); q.next())
                list << TestRow{int(q.integer(QStringLiteral("key"))),
                                int(q.integer(QStringLiteral("numtests"))),
                                q.text(QStringLiteral("testname")),
                                q.text(QStringLiteral("tests")),
                                key_test,
                                q.text(QStringLiteral("key"))};
            return list;
        });
    // If the list read is refused after the count succeeded, the caller gets an empty list rather
    // than nullopt.
    return rows.value_or(QList<TestRow>());
}

int GroupCatalogue::questions_for_tests(bool key_test) {
    // Keyboard tests draw on tblKeys and scenario tests on tblScenarios; a refused count gives 0.
    return int(count(key_test ? QStringLiteral("SELECT count(key) as totcnt FROM tblKeys")
                              : QStringLiteral("SELECT count(key) as totcnt FROM tblScenarios"))
                   .value_or(0));
}

platform::Result GroupCatalogue::delete_test(int key) {
    return guarded(QStringLiteral("DELETE * FROM tblTests WHERE key=") + QString::number(key));
}

std::optional<GroupCatalogue::StoredTest> GroupCatalogue::stored_test(int key) {
    return read(QStringLiteral("SELECT tests,tests2 FROM tblTests WHERE key=") +
                    QString::number(key) + QStringLiteral(" ORDER BY tests"),
                [](Query& q) {
                    // An empty result gives found false, so the caller learns the test was deleted
                    // since its list was read; otherwise tests and tests2 are joined in that
                    // order, so "1,2," and "3" give "1,2,3".
                    if (q.count() == 0)
                        return StoredTest{};
                    return StoredTest{true, q.text(QStringLiteral("tests")) +
                                                q.text(QStringLiteral("tests2"))};
                });
}

std::optional<QList<KeyQuestion>> GroupCatalogue::key_questions(const QString& clause) {
    return read(key_question_query(clause), [](Query& q) {
        QList<KeyQuestion> rows;
        for (q.first(); !q.eof(); q.next())
            rows << KeyQuestion{q.text(QStringLiteral("key")),
                                q.text(QStringLiteral("displayname")),
                                q.text(QStringLiteral("keys"))};
        return rows;
    });
}

std::optional<QList<ScenarioQuestion>> GroupCatalogue::scenario_questions(const QString& clause) {
    auto rows = read(scenario_question_query(clause), [](Query& q) {
        QList<ScenarioQuestion> list;
        for (q.first(); !q.eof(); q.next()) {
            ScenarioQuestion row{q.text(QStringLiteral("key")),
                                 q.text(QStringLiteral("displayname")),
                                 q.text(QStringLiteral("scenario")),
                                 q.text(QStringLiteral("imagepath")),
                                 q.text(QStringLiteral("imagefile")),
                                 q.text(QStringLiteral("optiontype")),
                                 {},
                                 q.text(QStringLiteral("reason")),
                                 {},
                                 {}};
            // Fills choices from choice1 up to choice<choice_count>, in that order.
            for (int i = 1; i <= choice_count; ++i)
                row.choices << q.text(QStringLiteral("choice") + QString::number(i));
            list << row;
        }
        return list;
    });
    // A refused list is returned as nullopt and none of the answer lookups run.
    if (!rows)
        return rows;
    // These lookups run after the list's read has closed the shared query; for a key-answer
    // question, choice1 holds the key of the custom key that answers it.
    for (ScenarioQuestion& question : *rows) {
        // The key comes from the group file: only a well-formed key is placed in a statement.
        const QString key = question.choice(1);
        // Questions that are not key-answer, or whose key fails valid_key, keep their answer
        // fields empty.
        if (!question.key_answer() || !valid_key(key))
            continue;
        const auto answer = read(
            QStringLiteral("SELECT keys,displayname FROM tblKeys WHERE key=") + key, [](Query& q) {
                q.first();
                // Anything but exactly one row gives an empty pair; a refused lookup, already
                // announced, leaves the question's answer fields as they were.
                return q.count() == 1 ? std::pair(q.text(QStringLiteral("keys")),
                                                  q.text(QStringLiteral("displayname")))
                                      : std::pair<QString, QString>();
            });
        if (answer)
            std::tie(question.answer_keys, question.answer_name) = *answer;
    }
    return rows;
}

platform::Result GroupCatalogue::set_question_count(int key, int count) {
    return guarded(QStringLiteral("UPDATE tblTests SET numtests=") + QString::number(count) +
                   QStringLiteral(" WHERE key=") + QString::number(key));
}

QList<ChoiceEntry> GroupCatalogue::choice_entries(bool key_test, const QString& key_list) {
    // A refused read gives an empty list, the same as no matching entries.
    return read(choice_questions_statement(key_test, key_list),
                [](Query& q) {
                    QList<ChoiceEntry> found;
                    for (q.first(); !q.eof(); q.next())
                        found << ChoiceEntry{q.text(QStringLiteral("key")),
                                             q.text(QStringLiteral("displayname"))};
                    return found;
                })
        .value_or(QList<ChoiceEntry>());
}

platform::Result GroupCatalogue::insert_choice_test(const QString& name, bool key_test,
                                                    const QList<ChoiceEntry>& entries) {
    return guarded(insert_choice_statement(name, key_test, entries));
}

platform::Result GroupCatalogue::update_choice_test(const QString& name,
                                                    const QList<ChoiceEntry>& entries, int key) {
    return guarded(update_choice_statement(name, entries, key));
}

int GroupCatalogue::newest_test_key(const QString& name) {
    return read(test_key_statement(name),
                [](Query& q) {
                    if (q.count() == 0)
                        return 0;
                    // Takes the key of the row at the position equal to the row count, the last
                    // one returned; no rows and a refused read both give 0.
                    q.move_to(q.count());
                    return int(q.integer(QStringLiteral("key")));
                })
        .value_or(0);
}

QStringList GroupCatalogue::filter_values(bool key_test, const QString& column) {
    return read(filter_values_statement(key_test, column),
                [&](Query& q) { return column_texts(q, column); })
        .value_or(QStringList());
}

std::optional<QString> GroupCatalogue::stored_filter(int key) {
    return read(stored_filter_statement(key), [](Query& q) {
        return stored_filter_clause(q.text(QStringLiteral("tests")),
                                    q.text(QStringLiteral("tests2")));
    });
}

std::optional<int> GroupCatalogue::filter_count(bool key_test, const QString& clause) {
    // Counts the rows the statement returns through q.count(), not through a totcnt column.
    return read(filter_count_statement(key_test, clause), [](Query& q) { return q.count(); });
}

platform::Result GroupCatalogue::insert_filter_test(const QString& name, bool key_test, int count,
                                                    const StoredFilter& stored) {
    return guarded(insert_filter_statement(name, key_test, count, stored));
}

platform::Result GroupCatalogue::update_filter_test(const QString& name, bool key_test, int count,
                                                    const StoredFilter& stored, int key) {
    return guarded(update_filter_statement(name, key_test, count, stored, key));
}

// ---- questions ----------------------------------------------------------------------

QList<QuestionRow> GroupCatalogue::questions(ListMode mode, const QString& order) {
    // The count guards the list read: zero questions and a refused count both return an empty
    // list.
    if (count(question_count_statement(mode)).value_or(0) == 0)
        return {};
    // CustomKeys rows show their keys column as the answer; other modes read optiontype and show
    // it through scenario_kind_text.
    const bool keys = mode == ListMode::CustomKeys;
    return read(question_list_statement(mode, order),
                [keys](Query& q) {
                    // The columns found once for all the rows: lists run to thousands.
                    const int columns[] = {
                        q.column(QStringLiteral("key")), q.column(QStringLiteral("displayname")),
                        q.column(keys ? QStringLiteral("keys") : QStringLiteral("optiontype")),
                        q.column(QStringLiteral("category")), q.column(QStringLiteral("type"))};
                    QList<QuestionRow> rows;
                    rows.reserve(q.count());
                    for (q.first(); !q.eof(); q.next()) {
                        // Column positions were looked up once before the loop; index 2 is keys or
                        // optiontype depending on the mode.
                        const QString answer = q.text(columns[2]);
                        rows << QuestionRow{q.text(columns[0]), q.text(columns[1]),
                                            keys ? answer : scenario_kind_text(answer),
                                            q.text(columns[3]), q.text(columns[4])};
                    }
                    return rows;
                })
        .value_or(QList<QuestionRow>());
}

std::optional<QList<QuestionRow>> GroupCatalogue::custom_keys_by_name() {
    return read(QStringLiteral("SELECT key, displayname, keys, category, type FROM tblKeys "
                               "ORDER BY displayname"),
                [](Query& q) {
                    QList<QuestionRow> rows;
                    for (q.first(); !q.eof(); q.next())
                        rows << QuestionRow{
                            q.text(QStringLiteral("key")), q.text(QStringLiteral("displayname")),
                            q.text(QStringLiteral("keys")), q.text(QStringLiteral("category")),
                            q.text(QStringLiteral("type"))};
                    return rows;
                });
}

platform::Result GroupCatalogue::change_all_or_none(const QStringList& statements) {
    // Hands the statements to run_all_or_none on the session's connection and command; neither
    // signal is emitted here.
    return run_all_or_none(m_session.ADOConnection1, m_session.ADOCommand1, statements);
}

platform::Result GroupCatalogue::delete_question(ListMode mode, const QuestionRow& row) {
    // Unlike guarded, a failure emits engineError with a message naming the question instead of
    // updateFailed; row.id is read as a number with toLongLong, so an id that is not numeric
    // becomes 0.
    const platform::Result done =
        m_session.ADOCommand1.execute(question_delete_statement(mode, row.id.toLongLong()));
    if (!done)
        emit m_session.engineError(QStringLiteral("The question \"") + row.name +
                                   QStringLiteral("\" could not be deleted."));
    return done;
}

bool GroupCatalogue::question_name_taken(ListMode mode, const QString& name) {
    return count(name_count_statement(question_table(mode), name)).value_or(0) != 0;
}

GroupCatalogue::CategoryValues GroupCatalogue::category_values(ListMode mode) {
    // Zero questions skip both distinct reads; each distinct read that is refused leaves only its
    // own list empty.
    if (count(question_count_statement(mode)).value_or(0) == 0)
        return {};
    const QString table = question_table(mode);
    const auto distinct = [&](const QString& column) {
        return read(distinct_statement(table, column),
                    [&](Query& q) { return column_texts(q, column); })
            .value_or(QStringList());
    };
    CategoryValues values;
    values.categories = distinct(QStringLiteral("category"));
    values.subcategories = distinct(QStringLiteral("type"));
    return values;
}

platform::Result GroupCatalogue::save_custom_key(const QuestionRow& row, bool modify) {
    // `modify` chooses an update of the key named by row.id, else an insert of a new row.
    return guarded(modify ? update_key_statement(row, row.id.toLongLong())
                          : insert_key_statement(row));
}

QString GroupCatalogue::custom_key_name(qint64 key) {
    // No row and a refused read both give an empty name.
    return looked_up_text(custom_key_name_statement(key), QStringLiteral("displayname"))
        .value_or(QString());
}

qint64 GroupCatalogue::custom_key_by_name(const QString& name) {
    // No row and a refused read both give 0.
    return read(custom_key_by_name_statement(name),
                [](Query& q) { return q.eof() ? 0 : q.integer(QStringLiteral("key")); })
        .value_or(0);
}

QStringList GroupCatalogue::answer_key_names() {
    if (count(custom_key_count_statement()).value_or(0) == 0)
        return {};
    return read(custom_key_list_statement(),
                [](Query& q) { return column_texts(q, QStringLiteral("displayname")); })
        .value_or(QStringList());
}

std::optional<ScenarioEntries> GroupCatalogue::scenario(qint64 key) {
    const auto found = read(scenario_row_statement(key), [](Query& q) {
        std::optional<ScenarioEntries> e;
        if (q.eof())
            return e;
        e.emplace();
        e->name = q.text(QStringLiteral("displayname"));
        e->scenario = q.text(QStringLiteral("scenario"));
        e->reason = q.text(QStringLiteral("reason"));
        e->category = q.text(QStringLiteral("category"));
        e->type = q.text(QStringLiteral("type"));
        e->imagepath = q.text(QStringLiteral("imagepath"));
        e->imagefile = q.text(QStringLiteral("imagefile"));
        // `multiple` is true for any optiontype other than "K", an empty one included; answer_key
        // reads choice1 as a number.
        e->multiple = q.text(QStringLiteral("optiontype")) != QLatin1String("K");
        e->answer_key = q.integer(QStringLiteral("choice1"));
        // choices[0] receives choice1, and so on up to choice<choice_count>.
        for (int i = 0; i < choice_count; ++i)
            e->choices[i] = q.text(QStringLiteral("choice%1").arg(i + 1));
        return e;
    });
    // A refused read and a missing row both come out as nullopt.
    return found.value_or(std::nullopt);
}

platform::Result GroupCatalogue::save_scenario(const ScenarioEntries& entries, bool modify,
                                               qint64 key) {
    // `key` is used only when modifying; an insert ignores it.
    return guarded(modify ? update_scenario_statement(entries, key)
                          : insert_scenario_statement(entries));
}

} // namespace store
