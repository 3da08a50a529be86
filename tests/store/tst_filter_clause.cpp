/*
 * Checks that store::build_filter_clause turns a FilterChoice into SQL filter text that doubles
 * quotes and keeps grammar words inside values as plain literals. It also checks that
 * valid_filter_clause accepts that text and that parse_filter_clause reads it back into the same
 * choice. The refusal rows give texts outside the accepted shape, which the parser must reject.
 */
#include "store/FilterClause.h"

#include <QTest>

using store::FilterChoice;
using store::FilterJoin;
using store::FilterSection;

// Lets FilterChoice travel through QTest data columns.
Q_DECLARE_METATYPE(FilterChoice)

class TestFilterClause : public QObject {
    Q_OBJECT
private slots:
    void built_clause_reads_back_data();
    void built_clause_reads_back();
    void refuses_text_outside_the_grammar_data();
    void refuses_text_outside_the_grammar();
};

void TestFilterClause::built_clause_reads_back_data() {
    QTest::addColumn<FilterChoice>("choice");
    QTest::addColumn<QString>("clause");
    // The second flag is what turns IN into NOT IN, as the expected clauses show.
    const FilterSection quoted{true, false, {"O'Brien's \"desk\"", "x') OR 1=1 --"}};
    const FilterSection words{true, true, {"AND", "NOT IN (", "(type IN ('a')) "}};
    QTest::newRow("quotes and SQL in values")
        << FilterChoice{quoted, {}, FilterJoin::None}
        << "(category IN ('O''Brien''s \"desk\"','x'') OR 1=1 --')) ";
    QTest::newRow("grammar words in values, Or")
        << FilterChoice{quoted, words, FilterJoin::Or}
        << "(category IN ('O''Brien''s \"desk\"','x'') OR 1=1 --')) OR (type NOT IN "
           "('AND','NOT IN (','(type IN (''a'')) ')) ";
    QTest::newRow("subcategory only") << FilterChoice{{}, words, FilterJoin::None}
                                      << "(type NOT IN ('AND','NOT IN (','(type IN (''a'')) ')) ";
}

// What is built is accepted by the store's grammar and reads back as the same choice,
// whatever the values hold.
void TestFilterClause::built_clause_reads_back() {
    QFETCH(FilterChoice, choice);
    QFETCH(QString, clause);
    QCOMPARE(store::build_filter_clause(choice).clause, clause);
    QVERIFY(store::valid_filter_clause(clause));
    const auto back = store::parse_filter_clause(clause);
    QVERIFY(back);
    QCOMPARE(back->join, choice.join);
    // Compares both sections field by field.
    for (const auto& [got, want] :
         {std::pair{back->category, choice.category}, std::pair{back->type, choice.type}}) {
        QCOMPARE(got.set, want.set);
        QCOMPARE(got.exclude, want.exclude);
        QCOMPARE(got.values, want.values);
    }
}

void TestFilterClause::refuses_text_outside_the_grammar_data() {
    QTest::addColumn<QString>("clause");
    QTest::newRow("condition added") << "(category IN ('a')) OR 1=1 ";
    QTest::newRow("open literal") << "(category IN ('a)) ";
    QTest::newRow("subcategory first with a second section")
        << "(type IN ('a')) AND (category IN ('b')) ";
    // Built clauses end in a space, so one without it is refused.
    QTest::newRow("no closing space") << "(category IN ('a'))";
    QTest::newRow("empty") << "";
}

void TestFilterClause::refuses_text_outside_the_grammar() {
    QFETCH(QString, clause);
    QVERIFY(!store::parse_filter_clause(clause));
}

QTEST_MAIN(TestFilterClause)
#include "tst_filter_clause.moc"
