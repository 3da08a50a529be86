#include "authoring/KeyEditRules.h"
#include "authoring/QuestionSort.h"
#include "authoring/QuestionStatements.h"

#include <QTest>

using authoring::ListMode;
using authoring::MissingField;
using authoring::NewCategoryOutcome;

Q_DECLARE_METATYPE(ListMode)
Q_DECLARE_METATYPE(MissingField)
Q_DECLARE_METATYPE(NewCategoryOutcome::Kind)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAuthoringLogic : public QObject {
    Q_OBJECT
private slots:
    void order_carries_over_data();
    void order_carries_over();
    void statements_quote_every_text_data();
    void statements_quote_every_text();
    void required_fields_data();
    void required_fields();
    void new_category_data();
    void new_category();
    void category_entries_data();
    void category_entries();
    void stored_none_reads_as_no_combination();
};

void TestAuthoringLogic::order_carries_over_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<ListMode>("mode");
    QTest::addColumn<QString>("used");
    QTest::newRow("keys in scenarios") << "keys ASC" << ListMode::Scenarios << "optiontype ASC";
    QTest::newRow("keys desc in scenarios")
        << "keys DESC" << ListMode::Scenarios << "optiontype DESC";
    QTest::newRow("kind in keys") << "optiontype DESC" << ListMode::CustomKeys << "keys DESC";
    QTest::newRow("keys in keys") << "keys ASC" << ListMode::CustomKeys << "keys ASC";
    QTest::newRow("kind in scenarios")
        << "optiontype ASC" << ListMode::Scenarios << "optiontype ASC";
    QTest::newRow("key is no keys") << "key DESC" << ListMode::Scenarios << "key DESC";
    QTest::newRow("name") << "displayname ASC" << ListMode::Scenarios << "displayname ASC";
    QTest::newRow("subcategory") << "type DESC" << ListMode::CustomKeys << "type DESC";
}

void TestAuthoringLogic::order_carries_over() {
    QFETCH(QString, order);
    QFETCH(ListMode, mode);
    QFETCH(QString, used);
    QCOMPARE(authoring::order_for_mode(order, mode), used);
    QVERIFY(authoring::question_list_statement(mode, order).endsWith(" ORDER BY " + used));
}

void TestAuthoringLogic::statements_quote_every_text_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    const authoring::QuestionRow row{"7", "Bob's \\ <b>key</b>", "Ctrl+'", "O'Neil", "日本'語"};
    QTest::newRow("insert") << authoring::insert_key_statement(row)
                            << "INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                               "('Bob''s \\ <b>key</b>','Ctrl+''','O''Neil','日本''語')";
    QTest::newRow("update") << authoring::update_key_statement(row, 7)
                            << "UPDATE tblKeys SET displayname='Bob''s \\ <b>key</b>',"
                               "keys='Ctrl+''',category='O''Neil',type='日本''語' WHERE key=7";
    QTest::newRow("name check") << authoring::name_count_statement("tblScenarios", "It's")
                                << "SELECT count(key) as totcnt FROM tblScenarios WHERE "
                                   "displayname='It''s'";
    QTest::newRow("delete") << authoring::question_delete_statement(ListMode::Scenarios, 12)
                            << "DELETE * FROM tblScenarios WHERE key=12";
    QTest::newRow("key list") << authoring::question_list_statement(ListMode::CustomKeys,
                                                                    "displayname ASC")
                              << "SELECT key,keys,displayname,category,type FROM tblKeys ORDER "
                                 "BY displayname ASC";
    QTest::newRow("scenario list")
        << authoring::question_list_statement(ListMode::Scenarios, "key DESC")
        << "SELECT key,optiontype,displayname,category,type FROM tblScenarios ORDER BY key DESC";
}

void TestAuthoringLogic::statements_quote_every_text() {
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(statement, expected);
}

void TestAuthoringLogic::required_fields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("report");
    QTest::addColumn<MissingField>("focus");
    const QString head = "The following were not completed properly:\n";
    QTest::newRow("complete") << "Buy"
                              << "Orders"
                              << "Buy"
                              << "" << MissingField::None;
    QTest::newRow("all missing")
        << ""
        << ""
        << ""
        << head + "A question name must be specified\nA category must be specified\n"
                  "A subcategory must be specified"
        << MissingField::Name;
    QTest::newRow("spaces are missing") << "  "
                                        << "Orders"
                                        << " "
                                        << head + "A question name must be specified\n"
                                                  "A subcategory must be specified"
                                        << MissingField::Name;
    QTest::newRow("category and subcategory")
        << "Buy"
        << ""
        << "" << head + "A category must be specified\nA subcategory must be specified"
        << MissingField::Category;
    QTest::newRow("subcategory") << "Buy"
                                 << "Orders"
                                 << "" << head + "A subcategory must be specified"
                                 << MissingField::Subcategory;
}

void TestAuthoringLogic::required_fields() {
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, type);
    QFETCH(QString, report);
    QFETCH(MissingField, focus);
    const auto result = authoring::required_fields_report(name, category, type);
    QCOMPARE(result.text, report);
    QCOMPARE(result.focus, focus);
}

void TestAuthoringLogic::new_category_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<NewCategoryOutcome::Kind>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancelled") << std::optional<QString>() << NewCategoryOutcome::Nothing << -1
                               << "";
    QTest::newRow("nothing typed")
        << std::optional<QString>("") << NewCategoryOutcome::Nothing << -1 << "";
    QTest::newRow("existing in other case")
        << std::optional<QString>("ORDERS") << NewCategoryOutcome::SelectExisting << 1 << "";
    QTest::newRow("trimmed, first letter raised") << std::optional<QString>(" nyse orders ")
                                                  << NewCategoryOutcome::Add << -1 << "Nyse orders";
    QTest::newRow("rest as typed")
        << std::optional<QString>("lEVEL 2") << NewCategoryOutcome::Add << -1 << "LEVEL 2";
    QTest::newRow("non-Latin") << std::optional<QString>("ёлка") << NewCategoryOutcome::Add << -1
                               << "Ёлка";
    QTest::newRow("spaces only") << std::optional<QString>("   ") << NewCategoryOutcome::RefuseBlank
                                 << -1 << "";
}

void TestAuthoringLogic::new_category() {
    QFETCH(std::optional<QString>, typed);
    QFETCH(NewCategoryOutcome::Kind, kind);
    QFETCH(int, index);
    QFETCH(QString, text);
    const auto outcome = authoring::new_category_outcome({"None", "Orders", "Quotes"}, typed);
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.index, index);
    QCOMPARE(outcome.text, text);
}

void TestAuthoringLogic::category_entries_data() {
    QTest::addColumn<QStringList>("distinct");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty table") << QStringList{} << QStringList{"None"};
    QTest::newRow("None in its place")
        << QStringList{"Zeta", "alpha", "orders"} << QStringList{"alpha", "None", "orders", "Zeta"};
    QTest::newRow("none already there") << QStringList{"B", "none"} << QStringList{"B", "none"};
}

void TestAuthoringLogic::category_entries() {
    QFETCH(QStringList, distinct);
    QFETCH(QStringList, entries);
    QCOMPARE(authoring::category_entries(distinct), entries);
}

void TestAuthoringLogic::stored_none_reads_as_no_combination() {
    for (const char* stored : {"None", "none", "NONE"})
        QCOMPARE(authoring::combination_caption(stored), authoring::no_combination_caption);
    QCOMPARE(authoring::combination_caption("Ctrl+N"), QString("Ctrl+N"));
}

QTEST_MAIN(TestAuthoringLogic)
#include "tst_authoring_logic.moc"
