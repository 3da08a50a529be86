/*
 * Drives the test-filter window through the shell fixture and checks what it counts, stores and
 * reads back. Each test opens a desk built from desk_keys(), opens the window from the new-filter
 * action or from Modify, fills it with enter(), and presses Test or Save. Results are checked
 * three ways: through the statement log, through direct queries on tblKeys and tblTests, and
 * through the message boxes Dialogs records. init() clears those records before each test
 * function. The data functions pair the window choices with the expected clause, description,
 * selections or message.
 */
#include "support/Controls.h"
#include "support/EditorGroup.h"
#include "support/KeyScript.h"

#include "run/TestOptionsDialog.h"
#include "store/TestEncoding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace test_support;
using platform::Dialogs;

namespace {

// Holds both a single and a double quote, so the stored clause must escape one and keep the other.
const QString obrien = QStringLiteral("O'Brien's \"desk\"");
const QString injection = QStringLiteral("x') OR 1=1 --");
// Three 200-character names let a clause run past the stored halves and past the save limit.
const QString long_a = QString(200, 'A');
const QString long_b = QString(200, 'B');
const QString long_c = QString(200, 'C');

QList<DeskKey> desk_keys() {
    // Static, so the pointers taken with constData() stay valid after the function returns.
    static const QByteArray o = obrien.toUtf8(), x = injection.toUtf8(), a = long_a.toUtf8(),
                            b = long_b.toUtf8(), c = long_c.toUtf8();
    // Fields are display name, shortcut, category and subcategory, as the queries on displayname,
    // keys, category and type show. A shortcut of "None" leaves the key out of every count. So
    // obrien covers Buy, Sell and Scale, injection covers Short and Cover, Orders has only Flat
    // active, and each long name covers one Wide key.
    return {
        {"Buy", "Ctrl+B", o.constData(), "Buy"},
        {"Sell", "Ctrl+S", o.constData(), "Sell"},
        {"Scale", "Ctrl+H", o.constData(), "Scale"},
        {"Short", "Ctrl+T", x.constData(), "Sell"},
        {"Cover", "Ctrl+C", x.constData(), "Buy"},
        {"Flat", "Ctrl+F", "Orders", "Flatten"},
        {"Hold", "None", "Orders", "Buy"},
        {"Join", "Shift+F1", "Quotes", "Buy"},
        {"Hit", "F9", "Quotes", "Sell"},
        {"Wide one", "Ctrl+1", a.constData(), "Wide"},
        {"Wide two", "Ctrl+2", b.constData(), "Wide"},
        {"Wide three", "Ctrl+3", c.constData(), "Wide"},
    };
}

// The user's choices in the window: each section's drop-down entry and its selected
// values, and the joining choice.
struct Criteria {
    // A value of -1 leaves that combo as the window set it, and enter() skips it.
    Criteria(QString n = {}, int c = -1, QStringList cs = {}, int j = -1, int t = -1,
             QStringList ts = {})
        : name(std::move(n)), category(c), categories(std::move(cs)), join(j), type(t),
          types(std::move(ts)) {}
    QString name;
    int category; // -1 none, 0 blank, 1 "Is one of", 2 "Is not one of"
    QStringList categories;
    // 0 picks the blank entry; -1 leaves the combo untouched, as for category.
    int join; // 1 "And", 2 "Or"
    // Numbered like category: 1 "Is one of", 2 "Is not one of".
    int type;
    QStringList types;
};

QWidget* editor(ShellFixture& f) {
    return f.window("frmTestfilter");
}

// Finds a named child of the filter window by its object name.
template <typename T> T* control(ShellFixture& f, const char* name) {
    return f.control<T>("frmTestfilter", name);
}

// Each value must match exactly one item, or the row fails naming that value.
void select_values(QListWidget* list, const QStringList& values) {
    for (const QString& value : values) {
        const auto found = list->findItems(value, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(value));
        // Scrolls first so the item's rectangle lies inside the viewport before the click.
        list->scrollToItem(found.first());
        // A Ctrl-click toggles the item, so values already selected, or given twice, end up
        // deselected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(found.first()).center());
    }
}

void enter(ShellFixture& f, const Criteria& c) {
    auto* name = control<QLineEdit>(f, "txtName");
    // Selecting all first makes the typed text replace the old name rather than append to it.
    name->selectAll();
    QTest::keyClicks(name, c.name);
    const std::pair<const char*, int> combos[] = {
        {"cmbCategory", c.category}, {"cmbOption", c.join}, {"cmbType", c.type}};
    // Combos are set in the order category, joining choice, subcategory, before any list values
    // are clicked.
    for (const auto& [combo, index] : combos)
        if (index >= 0)
            pick(control<QComboBox>(f, combo), index);
    select_values(control<QListWidget>(f, "lstCategory"), c.categories);
    select_values(control<QListWidget>(f, "lstType"), c.types);
}

// The clause of the last count the window ran.
QString counted_clause(store::Connection& connection) {
    const QString head = QStringLiteral("SELECT key FROM tblKeys WHERE (");
    const QString tail = QStringLiteral(") AND keys <> 'None'");
    const QStringList& log = connection.statement_log();
    // Walks the log from newest to oldest, so a second count wins over the first.
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->startsWith(head) && it->endsWith(tail))
            return it->mid(head.size(), it->size() - head.size() - tail.size());
    return {};
}

QString count_line(int count) {
    return "\nWill include " + QString::number(count) + " active questions.";
}

// Counts every stored test, whatever its kind, so a refused save leaves the number unchanged.
int test_rows(ShellFixture& f) {
    return column_of(f, "SELECT key FROM tblTests", "key").size();
}

} // namespace

class TestFilterEditor : public QObject {
    Q_OBJECT
private slots:
    // Qt runs init() before each test function, so messages from one test never reach the next.
    void init() { Dialogs::clear(); }
    void counts_and_stores_the_clause_data();
    void counts_and_stores_the_clause();
    void reads_back_a_stored_filter_data();
    void reads_back_a_stored_filter();
    void refuses_with_one_message_data();
    void refuses_with_one_message();
    void modify_renames_or_saves_a_new_test();
    void scenario_tests_filter_scenarios();
    void opens_on_the_name_and_enter_presses_the_focused_button_data();
    void opens_on_the_name_and_enter_presses_the_focused_button();
};

void TestFilterEditor::counts_and_stores_the_clause_data() {
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("names");
    // Expected SQL literals: single quotes doubled, double quotes kept as typed.
    const QString o = "'O''Brien''s \"desk\"'";
    const QString x = "'x'') OR 1=1 --'";
    QTest::newRow("category with quotes")
        << Criteria{"Desk", 1, {obrien}} << "(category IN (" + o + ")) "
        << "Category is one of: \n" + o + "\n"
        << QStringList{"Buy", "Scale", "Sell"};
    QTest::newRow("category that looks like SQL")
        << Criteria{"Desk", 1, {injection}} << "(category IN (" + x + ")) "
        << "Category is one of: \n" + x + "\n"
        << QStringList{"Cover", "Short"};
    // Values come out in list order, not click order, so obrien precedes injection.
    QTest::newRow("categories excluded")
        << Criteria{"Desk", 2, {injection, obrien}} << "(category NOT IN (" + o + "," + x + ")) "
        << "Category is NOT one of: \n" + o + "," + x + "\n"
        << QStringList{"Flat", "Hit", "Join", "Wide one", "Wide three", "Wide two"};
    // This clause is 19 + 200 + 3 + 200 + 4 = 426 characters, so 177 of them must go to tests2.
    QTest::newRow("clause continued in tests2")
        << Criteria{"Desk", 2, {long_b, long_a}}
        << "(category NOT IN ('" + long_a + "','" + long_b + "')) "
        << "Category is NOT one of: \n'" + long_a + "','" + long_b + "'\n"
        << QStringList{"Buy",   "Cover", "Flat",  "Hit",       "Join",
                       "Scale", "Sell",  "Short", "Wide three"};
    // Hold is also a Buy key, but its shortcut is "None", so only three keys count.
    QTest::newRow("subcategory only")
        << Criteria{"Desk", -1, {}, -1, 1, {"Buy"}} << "(type IN ('Buy')) "
        << "Subcategory is one of: \n'Buy'\n"
        << QStringList{"Buy", "Cover", "Join"};
    // Only Scale and Flat remain, two keys, so this row stops at "Please Adjust" and never saves.
    QTest::newRow("subcategories excluded")
        << Criteria{"Desk", 0, {}, 0, 2, {"Buy", "Sell", "Wide"}}
        << "(type NOT IN ('Buy','Sell','Wide')) "
        << "Subcategory is NOT one of: \n'Buy','Sell','Wide'\n"
        << QStringList{"Flat", "Scale"};
    QTest::newRow("both with And")
        << Criteria{"Desk", 1, {obrien}, 1, 1, {"Sell"}}
        << "(category IN (" + o + ")) AND (type IN ('Sell')) "
        << "Category is one of: \n" + o + "\nAND\nSubcategory is one of: \n'Sell'\n"
        << QStringList{"Sell"};
    // Flat gets in through its subcategory Flatten, which the NOT IN list leaves out.
    QTest::newRow("both with Or")
        << Criteria{"Desk", 1, {injection}, 2, 2, {"Buy", "Sell", "Wide", "Scale"}}
        << "(category IN (" + x + ")) OR (type NOT IN ('Buy','Scale','Sell','Wide')) "
        << "Category is one of: \n" + x +
               "\nOR\nSubcategory is NOT one of: \n'Buy','Scale','Sell','Wide'\n"
        << QStringList{"Cover", "Flat", "Short"};
    // With no joining choice the subcategory selection is left out of the clause, giving just Hit
    // and Join.
    QTest::newRow("both without joining choice")
        << Criteria{"Desk", 1, {"Quotes"}, -1, 1, {"Sell"}} << "(category IN ('Quotes')) "
        << "Category is one of: \n'Quotes'\n"
        << QStringList{"Hit", "Join"};
}

// The window counts with the clause the store accepts, that clause selects exactly the
// questions meant, and a test with three or more is stored as that clause.
void TestFilterEditor::counts_and_stores_the_clause() {
    QFETCH(Criteria, criteria);
    QFETCH(QString, clause);
    QFETCH(QString, description);
    QFETCH(QStringList, names);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys()));
    trigger(f, "optNewfilter");
    QVERIFY(editor(f)->isVisible());
    enter(f, criteria);
    click(editor(f), "btnTest");
    // The clause is taken from the statement the window ran, not rebuilt by the test.
    QCOMPARE(counted_clause(f.session().ADOConnection1), clause);
    QVERIFY(store::valid_filter_clause(clause));
    // Running the clause directly proves it selects exactly the expected active keys.
    QCOMPARE(column_of(f,
                       "SELECT displayname FROM tblKeys WHERE (" + clause +
                           ") AND keys <> 'None' ORDER BY displayname",
                       "displayname"),
             names);
    // Three active keys is the least the window accepts for a test.
    const bool enough = names.size() >= 3;
    QCOMPARE(last_message_caption(), enough ? "Test Successful" : "Please Adjust");
    QString text = "Your test:\n\n" + description + count_line(int(names.size()));
    if (!enough)
        text += "\nA valid test must have at least 3 active questions\nTry again\n\n";
    QCOMPARE(last_message_text(), text);
    if (!enough)
        return;
    click(editor(f), "btnSave");
    QVERIFY(!editor(f)->isVisible());
    QVERIFY(f.main().isVisible());
    QVERIFY(select_test(f, "Desk"));
    const store::TestRow test = f.main().selected_test();
    // tests holds "WHERE " plus the first 249 characters; tests2 holds the rest.
    QCOMPARE(test.tests, "WHERE " + clause.left(249));
    QCOMPARE(test.numtests, int(names.size()));
    // For a clause of 249 characters or fewer, clause.mid(249) is empty, so tests2 is expected to
    // read as an empty string.
    QCOMPARE(column_of(f, "SELECT tests2 FROM tblTests WHERE key=" + QString::number(test.key),
                       "tests2"),
             QStringList{clause.mid(249)});
    // The run selects the same questions from the stored halves.
    click(&f.main(), "btnRun");
    QVERIFY(f.window("frmTestoptions")->isVisible());
    QCOMPARE(f.window<TestOptionsDialog>("frmTestoptions")->question_count(), int(names.size()));
}

void TestFilterEditor::reads_back_a_stored_filter_data() {
    QTest::addColumn<QString>("clause");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<int>("join");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("types");
    // Matches no listed type, so it is dropped on reading. At 240 characters it also pushes the
    // clause well past 249 characters, so both halves carry part of it.
    const QString gone = QString(240, 'z');
    QTest::newRow("quoted names, no joining words taken from values")
        << "(category IN ('O''Brien''s \"desk\"','x'') OR 1=1 --')) " << 1
        << QStringList{obrien, injection} << -1 << -1 << QStringList{};
    QTest::newRow("excluded subcategories only")
        << "(type NOT IN ('Buy','Sell')) " << -1 << QStringList{} << -1 << 2
        << QStringList{"Buy", "Sell"};
    // 'Gone' is not a category in the desk, so only Orders is selected.
    QTest::newRow("And, values no longer listed are dropped")
        << "(category NOT IN ('Orders','Gone')) AND (type IN ('Wide')) " << 2
        << QStringList{"Orders"} << 1 << 1 << QStringList{"Wide"};
    QTest::newRow("continued in tests2")
        << "(category IN ('Quotes')) OR (type IN ('" + gone + "','Sell','Flatten')) " << 1
        << QStringList{"Quotes"} << 2 << 1 << QStringList{"Flatten", "Sell"};
}

void TestFilterEditor::reads_back_a_stored_filter() {
    QFETCH(QString, clause);
    QFETCH(int, category);
    QFETCH(QStringList, categories);
    QFETCH(int, join);
    QFETCH(int, type);
    QFETCH(QStringList, types);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys()));
    // Splits the clause into the two column values the window itself would store.
    const auto stored = store::split_filter_clause(clause);
    QVERIFY(stored);
    QVERIFY(f.session().ADOCommand1.execute(
        "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Stored',"
        "'Keyboard',3," +
        sql_text(stored->tests) + ',' + sql_text(stored->tests2) + ')'));
    // Refreshes the main window's test list so the inserted row can be selected.
    f.main().cmbTestChange();
    QVERIFY(select_test(f, "Stored"));
    click(&f.main(), "btnModify");
    QVERIFY(editor(f)->isVisible());
    QCOMPARE(control<QLineEdit>(f, "txtName")->text(), QString("Stored"));
    QCOMPARE(control<QComboBox>(f, "cmbCategory")->currentIndex(), category);
    QCOMPARE(control<QComboBox>(f, "cmbOption")->currentIndex(), join);
    QCOMPARE(control<QComboBox>(f, "cmbType")->currentIndex(), type);
    QCOMPARE(selected_texts(control<QListWidget>(f, "lstCategory")), categories);
    QCOMPARE(selected_texts(control<QListWidget>(f, "lstType")), types);
}

void TestFilterEditor::refuses_with_one_message_data() {
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    // Appended to every refusal caused by a combo choice.
    const QString blank = "\nTo deselect the combo box select the blank entry";
    // The name is trimmed before its length is checked, so "  D  " has one character.
    QTest::newRow("name of one letter after trimming")
        << Criteria{"  D  ", 1, {"Quotes"}} << "Error"
        << "You must enter at least 2 characters for the test name"
        << "txtName";
    QTest::newRow("category chosen, none selected")
        << Criteria{"Desk", 2, {}} << "Error"
        << "Select the Categories or deselect this combo box" + blank << "cmbCategory";
    QTest::newRow("subcategory chosen, none selected")
        << Criteria{"Desk", 1, {"Quotes"}, -1, 1, {}} << "Error"
        << "Select the Subcategory or deselect this combo box" + blank << "cmbType";
    QTest::newRow("joining choice with one section")
        << Criteria{"Desk", 1, {"Quotes"}, 2} << "Error"
        << "Choosing \"And/Or\" option means both Category and Subcategory sections must be "
           "completed.\nComplete the missing options or deselect this combo box" +
               blank
        << "cmbOption";
    QTest::newRow("no criteria")
        << Criteria{"Desk", 0, {}, -1, 0} << "Error"
        << "You must choose some testing criteria.\nPlease choose Category and/or Subcategory "
           "options."
        << "cmbCategory";
    // Flat is the only active Orders key, so the count is 1. No focus is checked for this row.
    QTest::newRow("fewer than three active questions")
        << Criteria{"Desk", 1, {"Orders"}} << "Please Adjust"
        << "Your test:\n\nCategory is one of: \n'Orders'\n" + count_line(1) +
               "\nA valid test must have at least 3 active questions\nTry again\n\n"
        << "";
    // The clause is 14 + 3 × 202 + 2 + 4 = 626 characters, over the limit.
    QTest::newRow("clause over 510 characters")
        << Criteria{"Desk", 1, {long_a, long_b, long_c}} << "Error"
        << "Sorry, your test has too many filter options.\nTry adjusting your "
           "Category/Subcategory selection"
        << "";
    // The name check comes after a passing count, so "Test Successful" precedes this box.
    QTest::newRow("name taken by a test of the kind")
        << Criteria{"Taken", 1, {obrien}} << "Error"
        << "There is already a test with the same name.\nPlease enter a different name"
        << "txtName";
}

// Save refuses with exactly one box (after the count box where the count passed),
// moves the focus to the field at fault and writes nothing.
void TestFilterEditor::refuses_with_one_message() {
    QFETCH(Criteria, criteria);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys()));
    // The existing 'Taken' row makes the name clash, and it is the one row test_rows() expects
    // afterwards.
    QVERIFY(f.session().ADOCommand1.execute("INSERT INTO tblTests (testname,testtype,numtests,"
                                            "tests) VALUES ('Taken','Keyboard',3,'1,2,3')"));
    f.main().cmbTestChange();
    trigger(f, "optNewfilter");
    enter(f, criteria);
    // Clears the records again so that only the boxes Save shows are counted.
    Dialogs::clear();
    click(editor(f), "btnSave");
    const QStringList captions = captions_of("message");
    QCOMPARE(captions.last(), caption);
    QCOMPARE(last_message_text(), text);
    // Two boxes are allowed only when the first reports a successful count.
    const bool counted = captions.size() == 2;
    QVERIFY(captions.size() == 1 || (counted && captions.first() == "Test Successful"));
    QCOMPARE(test_rows(f), 1);
    QVERIFY(editor(f)->isVisible());
    if (!focus.isEmpty())
        QCOMPARE(editor(f)->focusWidget()->objectName(), focus);
    auto* name = control<QLineEdit>(f, "txtName");
    // Save leaves the trimmed name in the box, and on a name fault the whole name is selected.
    QCOMPARE(name->text(), criteria.name.trimmed());
    if (focus == "txtName")
        QCOMPARE(name->selectedText(), name->text());
}

// Modify keeps the test's key on Yes and leaves the old test beside a new one on No.
void TestFilterEditor::modify_renames_or_saves_a_new_test() {
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys()));
    trigger(f, "optNewfilter");
    // The leading and trailing spaces are trimmed away on save.
    enter(f, {" Desk's filter ", 1, {obrien}});
    click(editor(f), "btnSave");
    QVERIFY(select_test(f, "Desk's filter"));
    const int key = f.main().selected_test().key;
    // Buy, Sell and Scale make three.
    QCOMPARE(f.main().selected_test().numtests, 3);

    click(&f.main(), "btnModify");
    auto* name = control<QLineEdit>(f, "txtName");
    QCOMPARE(name->text(), QString("Desk's filter"));
    name->selectAll();
    QTest::keyClicks(name, "Renamed");
    Dialogs::clear();
    // Answers are queued in order: Ok for the count box, then Yes for the rename question.
    Dialogs::answer_message(platform::Ok);
    Dialogs::answer_message(platform::Yes);
    click(editor(f), "btnSave");
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].caption, QString("Rename Test?"));
    QCOMPARE(shown[1].text,
             QString("You have changed the name of the test.\nYou have two choices.\nClick "
                     "\"Yes\" to rename this test\nClick \"No\" to create this as a new test\n"));
    QCOMPARE(shown[1].icon, platform::MsgIcon::None);
    QCOMPARE(shown[1].buttons, platform::Yes | platform::No);
    // On Yes the row keeps its key and loses its old name.
    QVERIFY(!select_test(f, "Desk's filter"));
    QVERIFY(select_test(f, "Renamed"));
    QCOMPARE(f.main().selected_test().key, key);

    click(&f.main(), "btnModify");
    // The selected category values stay, so the clause turns into NOT IN for obrien.
    pick(control<QComboBox>(f, "cmbCategory"), 2);
    name->selectAll();
    QTest::keyClicks(name, "Everything else");
    // On No the renamed test keeps its clause and a new row takes the changed one.
    Dialogs::answer_message(platform::Ok);
    Dialogs::answer_message(platform::No);
    click(editor(f), "btnSave");
    QVERIFY(select_test(f, "Renamed"));
    QCOMPARE(f.main().selected_test().key, key);
    QCOMPARE(f.main().selected_test().tests, "WHERE (category IN ('O''Brien''s \"desk\"')) ");
    QVERIFY(select_test(f, "Everything else"));
    QCOMPARE(f.main().selected_test().tests, "WHERE (category NOT IN ('O''Brien''s \"desk\"')) ");
    // Every active key outside obrien: Short, Cover, Flat, Join, Hit and the three Wide keys.
    QCOMPARE(f.main().selected_test().numtests, 8);
}

void TestFilterEditor::scenario_tests_filter_scenarios() {
    ShellFixture f;
    // Builds the fixture's own data instead of desk_keys(), so the expected counts follow from
    // that data.
    QVERIFY(f.build());
    f.main().findChild<QRadioButton*>("chkScenario")->click();
    trigger(f, "optNewfilter");
    // In scenario mode the subcategory list offers the distinct types from tblScenarios.
    QCOMPARE(control<QListWidget>(f, "lstType")->count(),
             column_of(f, "SELECT DISTINCT type FROM tblScenarios", "type").size());
    enter(f, {"Risk and news", 1, {"Risk", "News"}});
    click(editor(f), "btnSave");
    QVERIFY(select_test(f, "Risk and news"));
    // Six is the number of active scenarios in the Risk and News categories of the built data.
    QCOMPARE(f.main().selected_test().numtests, 6);
    QVERIFY(f.main().selected_test().key_test == false);
    QCOMPARE(
        column_of(f, "SELECT testtype FROM tblTests WHERE testname='Risk and news'", "testtype"),
        QStringList{"Scenario"});
}

void TestFilterEditor::opens_on_the_name_and_enter_presses_the_focused_button_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("open");
    // Only the Test row expects a box, because Orders and Quotes give Flat, Join and Hit.
    QTest::newRow("in the name") << "txtName" << QStringList{} << true;
    QTest::newRow("in a list") << "lstCategory" << QStringList{} << true;
    QTest::newRow("on Test") << "btnTest" << QStringList{"Test Successful"} << true;
    QTest::newRow("on Cancel") << "btnCancel" << QStringList{} << false;
}

// Typing goes to the name however the window was left; the window has no default
// button, so Enter presses the focused button only.
void TestFilterEditor::opens_on_the_name_and_enter_presses_the_focused_button() {
    QFETCH(QString, focus);
    QFETCH(QStringList, messages);
    QFETCH(bool, open);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys()));
    trigger(f, "optNewfilter");
    // On opening, and again after Cancel from another field, focus starts in the name.
    QCOMPARE(editor(f)->focusWidget(), control<QLineEdit>(f, "txtName"));
    control<QWidget>(f, "lstType")->setFocus();
    click(editor(f), "btnCancel");
    trigger(f, "optNewfilter");
    QCOMPARE(editor(f)->focusWidget(), control<QLineEdit>(f, "txtName"));
    enter(f, Criteria("Quotes only", 1, {"Orders", "Quotes"}));
    // Focus passes through Save and Help first. A window that fell back to a recently focused
    // button would then press one of them, and the results would show it.
    for (const char* name : {"btnSave", "btnHelp"})
        control<QWidget>(f, name)->setFocus();
    control<QWidget>(f, qPrintable(focus))->setFocus();
    // Presses and releases Enter, which acts only when the focused control is a button.
    play(editor(f), "+Enter -Enter");
    QCOMPARE(captions_of("message"), messages);
    QCOMPARE(editor(f)->isVisible(), open);
    // No row saves the test: Test only counts, and Cancel closes without writing.
    QVERIFY(!select_test(f, "Quotes only"));
}

QTEST_MAIN(TestFilterEditor)
#include "tst_filter_editor.moc"
