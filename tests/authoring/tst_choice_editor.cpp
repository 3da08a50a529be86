/*
 * Interface tests of the test editor window `frmTestedit`, driven through `ShellFixture`. Most
 * slots open a desk group of six keys, open the editor through New or Modify, and click rows of
 * the available grid `grdCustom` to append question IDs to the test's list `grdSelected`. They
 * then check what `tblTests` and the group's `category.cfg` hold after Save. File-scope helpers
 * find controls by object name, read IDs back, write run order entries and spoil the settings
 * file. Dialog answers must be queued before the click that shows the dialog, and `init` clears
 * them before each slot.
 */
#include "support/Controls.h"
#include "support/EditorGroup.h"
#include "support/FileTree.h"
#include "support/GridCells.h"
#include "support/KeyScript.h"

#include "authoring/CustomKeyEditor.h"
#include "platform/FileFaults.h"
#include "platform/ProfileFile.h"
#include "run/KeyTestWindow.h"
#include "run/TestOptionsDialog.h"
#include "store/GroupFolders.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

using namespace test_support;
using platform::Dialogs;

namespace {

// Keys 1-5 have a combination, key 6 has none.
const QList<DeskKey> desk_keys{
    {"Alpha", "Ctrl+A", "Orders", "Buy"},   {"Bravo", "Ctrl+B", "Orders", "Sell"},
    {"Charlie", "Ctrl+C", "Quotes", "Buy"}, {"Delta", "Ctrl+D", "Quotes", "Sell"},
    {"Echo", "Ctrl+E", "Cancels", "All"},   {"Foxtrot", "None", "Cancels", "All"},
};

// Returns the one `frmTestedit` window. Tests keep pointers to its children, such as the sort
// action, across Cancel and reopening.
QWidget* editor(ShellFixture& f) {
    return f.window("frmTestedit");
}

template <typename T> T* control(ShellFixture& f, const char* name) {
    return f.control<T>("frmTestedit", name);
}

QTableView* available(ShellFixture& f) {
    return control<QTableView>(f, "grdCustom");
}

QTableWidget* selected(ShellFixture& f) {
    return control<QTableWidget>(f, "grdSelected");
}

// Clicks the centre of the name cell after scrolling the row into view; for a row out of view the
// rect falls outside the viewport and the click would miss. In the available grid such a click
// adds the question, and in the test's list it selects the row.
void click_row(QTableView* grid, int row) {
    const QModelIndex name = grid->model()->index(row, 1);
    grid->scrollTo(name);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(name).center());
}

// Adds the question of that ID to the test, as a click on its row does.
void add(ShellFixture& f, const QString& id) {
    // Finds the ID in column 0 and clicks only the first matching row. An unknown ID fails the
    // test.
    QTableView* grid = available(f);
    for (int r = 0; r < row_count(grid); ++r)
        if (cell_text(grid, r, 0) == id)
            return click_row(grid, r);
    QFAIL(qPrintable("no question " + id));
}

// A row without an item reads as `""`, so a list emptied to one blank row gives `{""}`, as several
// expectations use.
QStringList selected_ids(ShellFixture& f) {
    QStringList ids;
    for (int r = 0; r < selected(f)->rowCount(); ++r)
        ids << (selected(f)->item(r, 0) ? selected(f)->item(r, 0)->text() : QString());
    return ids;
}

// Selecting all first makes the typed name replace the old one instead of being appended to it.
void type_name(ShellFixture& f, const QString& name) {
    auto* field = control<QLineEdit>(f, "txtName");
    field->selectAll();
    QTest::keyClicks(field, name);
}

// Reads key `X<test key>` in section `runas`, with `none` when absent. The tests expect `Y` after
// a save with defined order, `N` after an existing test switches to random, and `none` for a test
// that never had an entry.
QString run_order(ShellFixture& f, int key) {
    return platform::ProfileFile(f.values().group_file("category.cfg"))
        .read_string("runas", "X" + QString::number(key), "none");
}

// `numtests` is always written as 3, whatever the list holds. The main list is refreshed even when
// the insert fails, and the insert's result is returned.
bool insert_test(ShellFixture& f, const QString& name, const QString& tests) {
    const bool done = bool(f.session().ADOCommand1.execute(
        "INSERT INTO tblTests (testname,testtype,numtests,tests) VALUES (" + sql_text(name) +
        ",'Keyboard',3," + sql_text(tests) + ')'));
    f.main().cmbTestChange();
    return done;
}

bool button_on(ShellFixture& f, const char* name) {
    return control<QPushButton>(f, name)->isEnabled();
}

// A choice test of three questions whose entry says "As Defined", selected in the main list.
int ordered_test(ShellFixture& f) {
    // Any failed step returns 0, so callers check for a key above 0. Passing `true` records the
    // defined order as `Y`.
    if (!open_desk(f, desk_keys) || !insert_test(f, "Ordered", "1,2,3") ||
        !select_test(f, "Ordered"))
        return 0;
    const int key = f.main().selected_test().key;
    return store::write_run_order(f.values().group_file("category.cfg"), QString::number(key), true)
               ? key
               : 0;
}

// Settings that cannot be written or read: "full" (the next write fails as on a full
// disk), "folder" (category.cfg became a folder), "large" (a 2 MB file that says "Y").
void spoil_settings(ShellFixture& f, const QString& how, int key) {
    // Any value of `how` other than `full` or `folder` writes the large file. Its `runas` entry
    // for the test still reads `Y`, padded with `;` bytes past 2 MB.
    const QString cfg = f.values().group_file("category.cfg");
    if (how == "full") {
        // Arms one failing write, so only the next file write fails, whatever it is.
        platform::FileFaults::arm(1, platform::FileFaults::Effect::Fail, platform::FileOp::Write);
    } else if (how == "folder") {
        QFile::remove(cfg);
        QDir().mkpath(cfg + "/inside");
    } else {
        QFile file(cfg);
        file.open(QIODevice::WriteOnly);
        file.write("[runas]\nX" + QByteArray::number(key) + "=Y\n");
        file.write(QByteArray(2 * 1024 * 1024, ';'));
    }
}

} // namespace

class TestChoiceEditor : public QObject {
    Q_OBJECT
private slots:
    // `init` runs before every slot and every data row, so answers queued or dialogs recorded by
    // one case never reach the next.
    void init() { Dialogs::clear(); }
    void creates_modifies_and_renames_a_test();
    void reads_back_the_stored_list_data();
    void reads_back_the_stored_list();
    void refuses_with_one_message_data();
    void refuses_with_one_message();
    void arranging_the_list_data();
    void arranging_the_list();
    void six_hundred_questions_round_trip();
    void scenario_tests_pick_scenarios();
    void new_question_opens_the_editor_of_the_kind_data();
    void new_question_opens_the_editor_of_the_kind();
    void an_order_that_cannot_be_stored_is_told_data();
    void an_order_that_cannot_be_stored_is_told();
    void settings_that_cannot_be_read_are_told_on_run();
    void keyboard_builds_the_list();
    void enter_presses_only_the_focused_button_data();
    void enter_presses_only_the_focused_button();
    void every_column_shows_at_the_start_size();
};

// A new test with a repeated question and defined order; Modify, rename with No (a new
// test beside the old one) and with Yes (the same test), run order entries following.
void TestChoiceEditor::creates_modifies_and_renames_a_test() {
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys));
    trigger(f, "optNewtest");
    QVERIFY(editor(f)->isVisible());
    QVERIFY(!f.main().isVisible());
    // Save starts disabled on a new test.
    QVERIFY(!button_on(f, "btnSave"));
    type_name(f, "Bob's drill");
    for (const char* id : {"3", "1", "3", "5"})
        add(f, id);
    QCOMPARE(selected_ids(f), (QStringList{"3", "1", "3", "5"}));
    // Up and Down appear only once the run order is defined, which is index 1 of `cmbTesttype`.
    QVERIFY(!control<QPushButton>(f, "btnUp")->isVisible());
    pick(control<QComboBox>(f, "cmbTesttype"), 1);
    QVERIFY(control<QPushButton>(f, "btnUp")->isVisible());
    click(editor(f), "btnSave");
    QVERIFY(!editor(f)->isVisible());
    QVERIFY(f.main().isVisible());
    QVERIFY(select_test(f, "Bob's drill"));
    const store::TestRow first = f.main().selected_test();
    QCOMPARE(first.tests, QString("3,1,3,5"));
    // `numtests` counts entries, so the repeated 3 counts twice, giving 4.
    QCOMPARE(first.numtests, 4);
    QCOMPARE(run_order(f, first.key), QString("Y"));

    click(&f.main(), "btnModify");
    QCOMPARE(control<QLineEdit>(f, "txtName")->text(), QString("Bob's drill"));
    QCOMPARE(selected_ids(f), (QStringList{"3", "1", "3", "5"}));
    QCOMPARE(control<QComboBox>(f, "cmbTesttype")->currentIndex(), 1);
    QVERIFY(button_on(f, "btnSave"));
    click_row(selected(f), 0);
    // Row 0 moved down swaps the first two entries, giving 1,3,3,5.
    click(editor(f), "btnDown");
    QCOMPARE(selected_ids(f), (QStringList{"1", "3", "3", "5"}));
    pick(control<QComboBox>(f, "cmbTesttype"), 0);
    type_name(f, "Second drill");
    // Answering No keeps the old test and inserts a new one with a higher key. Because random
    // order was chosen, no run order entry is written for it, and `run_order` reads `none`.
    Dialogs::answer_message(platform::No);
    click(editor(f), "btnSave");
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Rename Test?"));
    QCOMPARE(shown[0].text,
             QString("You have changed the name of the test.\nYou have two choices.\nClick "
                     "\"Yes\" to rename this test\nClick \"No\" to create this as a new test\n"));
    QCOMPARE(shown[0].icon, platform::MsgIcon::None);
    QCOMPARE(shown[0].buttons, platform::Yes | platform::No);
    QVERIFY(select_test(f, "Second drill"));
    const store::TestRow second = f.main().selected_test();
    QVERIFY(second.key > first.key);
    QCOMPARE(second.tests, QString("1,3,3,5"));
    QCOMPARE(run_order(f, second.key), QString("none"));
    QVERIFY(select_test(f, "Bob's drill"));
    QCOMPARE(f.main().selected_test().tests, QString("3,1,3,5"));
    QCOMPARE(run_order(f, first.key), QString("Y"));

    click(&f.main(), "btnModify");
    pick(control<QComboBox>(f, "cmbTesttype"), 0);
    type_name(f, "Renamed drill");
    // Yes renames in place, so the key is kept, and the run order is rewritten to `N` for the
    // random order now chosen.
    Dialogs::answer_message(platform::Yes);
    click(editor(f), "btnSave");
    QVERIFY(!select_test(f, "Bob's drill"));
    QVERIFY(select_test(f, "Renamed drill"));
    QCOMPARE(f.main().selected_test().key, first.key);
    QCOMPARE(run_order(f, first.key), QString("N"));
}

void TestChoiceEditor::reads_back_the_stored_list_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("names");
    // Key 9 is not among the six desk keys, so it is skipped. The other IDs keep their stored
    // order and repeats, and each shows its name.
    QTest::newRow("stored order and repeats kept, a deleted question skipped")
        << "5,2,9,5,1" << QStringList{"5", "2", "5", "1"}
        << QStringList{"Echo", "Bravo", "Echo", "Alpha"};
    // Neither 9 nor 12 exists, so the list opens as a single blank row.
    QTest::newRow("no question left") << "9,12" << QStringList{""} << QStringList{""};
}

// The list comes back as stored, minus vanished questions; saving stores what is shown.
void TestChoiceEditor::reads_back_the_stored_list() {
    QFETCH(QString, stored);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, names);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys));
    QVERIFY(insert_test(f, "Stored", stored));
    QVERIFY(select_test(f, "Stored"));
    click(&f.main(), "btnModify");
    QCOMPARE(selected_ids(f), ids);
    QStringList shown_names;
    for (int r = 0; r < selected(f)->rowCount(); ++r)
        shown_names << (selected(f)->item(r, 1) ? selected(f)->item(r, 1)->text() : QString());
    QCOMPARE(shown_names, names);
    click(editor(f), "btnSave");
    // Fewer than three shown entries are refused on Save. For `{""}` the size is 1, so only the
    // message is checked.
    if (ids.size() < 3) {
        QCOMPARE(last_message_text(),
                 QString("You must choose at least 3 active keys for the test"));
        return;
    }
    QVERIFY(select_test(f, "Stored"));
    QCOMPARE(f.main().selected_test().tests, ids.join(','));
    // Otherwise Save stores exactly the list that was read back, and `numtests` is its length.
    QCOMPARE(f.main().selected_test().numtests, int(ids.size()));
}

// An empty focus marks the case refused at the moment the question is added and not on Save: key 6
// has `None` as its combination. The other cases name the control that receives focus after the
// refusal.
void TestChoiceEditor::refuses_with_one_message_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("two characters") << "ab" << QStringList{"1", "2", "3"} << "Please Correct Entry"
                                    << "You must enter at least 3 characters for the test name"
                                    << "txtName";
    QTest::newRow("two entries") << "Drill" << QStringList{"1", "2"} << "Please Correct Entry"
                                 << "You must choose at least 3 active keys for the test"
                                 << "grdCustom";
    // `Taken` already exists as a keyboard test, inserted by the slot below.
    QTest::newRow("name of the kind taken")
        << "Taken" << QStringList{"1", "2", "3"} << "Please Correct Entry"
        << "There is already a test with the name you entered.\nPlease enter a different name"
        << "txtName";
    QTest::newRow("custom key without combination")
        << "Drill" << QStringList{"6"} << "Error"
        << "Sorry, can not include a question with a \"Keys\" value of \"None\".\nModify this "
           "question and select a key combination first"
        << "";
}

void TestChoiceEditor::refuses_with_one_message() {
    QFETCH(QString, name);
    QFETCH(QStringList, ids);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys));
    QVERIFY(insert_test(f, "Taken", "1,2,3"));
    trigger(f, "optNewtest");
    type_name(f, name);
    for (const QString& id : ids)
        add(f, id);
    // The refusal comes at once with its own caption, and nothing is added, so the list stays a
    // single blank row.
    if (focus.isEmpty()) { // refused when added
        QCOMPARE(captions_of("message"), QStringList{caption});
        QCOMPARE(last_message_text(), text);
        QCOMPARE(selected_ids(f), QStringList{""});
        return;
    }
    // Save shows exactly one message, moves focus to the offending control, selects the whole name
    // for retyping when the name is at fault, and keeps the window open. `tblTests` still holds
    // only `Taken`.
    click(editor(f), "btnSave");
    QCOMPARE(captions_of("message"), QStringList{caption});
    QCOMPARE(last_message_text(), text);
    QCOMPARE(editor(f)->focusWidget()->objectName(), focus);
    if (focus == "txtName")
        QCOMPARE(control<QLineEdit>(f, "txtName")->selectedText(), name);
    QVERIFY(editor(f)->isVisible());
    QCOMPARE(column_of(f, "SELECT key FROM tblTests", "key").size(), 1);
}

// Up on the first row and Down on the last row change nothing. The three buttons stay enabled
// while an entry remains, and deleting the only one disables them all.
void TestChoiceEditor::arranging_the_list_data() {
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action"); // a button, or "Escape"
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("buttons_on");
    QTest::newRow("Up on the first")
        << QStringList{"1", "2", "3"} << 0 << "btnUp" << QStringList{"1", "2", "3"} << true;
    QTest::newRow("Down on the last")
        << QStringList{"1", "2", "3"} << 2 << "btnDown" << QStringList{"1", "2", "3"} << true;
    QTest::newRow("Down on the first of two")
        << QStringList{"1", "2"} << 0 << "btnDown" << QStringList{"2", "1"} << true;
    QTest::newRow("Up in the middle")
        << QStringList{"1", "2", "3"} << 1 << "btnUp" << QStringList{"2", "1", "3"} << true;
    QTest::newRow("Delete in the middle")
        << QStringList{"1", "2", "3"} << 1 << "btnDelete" << QStringList{"1", "3"} << true;
    QTest::newRow("Delete the only entry")
        << QStringList{"4"} << 0 << "btnDelete" << QStringList{""} << false;
    QTest::newRow("Escape deletes")
        << QStringList{"4", "5"} << 0 << "Escape" << QStringList{"5"} << true;
}

void TestChoiceEditor::arranging_the_list() {
    QFETCH(QStringList, ids);
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(QStringList, after);
    QFETCH(bool, buttons_on);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys));
    trigger(f, "optNewtest");
    // Defined order first, since Up and Down are hidden in random order.
    pick(control<QComboBox>(f, "cmbTesttype"), 1);
    for (const QString& id : ids)
        add(f, id);
    click_row(selected(f), row);
    if (action == "Escape")
        QTest::keyClick(selected(f), Qt::Key_Escape);
    else
        click(editor(f), qPrintable(action));
    // Retries until the list matches or the timeout passes, as the change may not show at once.
    QTRY_COMPARE(selected_ids(f), after);
    QVERIFY(editor(f)->isVisible());
    QCOMPARE(button_on(f, "btnDelete"), buttons_on);
    QCOMPARE(button_on(f, "btnUp"), buttons_on);
    QCOMPARE(button_on(f, "btnDown"), buttons_on);
    // The row where the clicked entry ended up. For Up in the middle, ID 2 moves from row 1 to row
    // 0, and the current row must follow it there.
    const int moved = after.indexOf(ids.value(row));
    if (action != "btnDelete" && action != "Escape")
        QCOMPARE(selected(f)->currentRow(), moved);
}

// A list far longer than the old column sizes is stored whole, listed, run and read
// back unchanged.
void TestChoiceEditor::six_hundred_questions_round_trip() {
    // Builds 600 keys and adds them all, last row first, so the stored order is the reverse of the
    // grid. The list must survive Save, Modify, a second Save and the start of a run.
    ShellFixture f;
    // The welcome notice would take the answer queued for the instructions.
    QFile::remove(f.program_folder + "welcome.rtf");
    QVERIFY(open_desk(f, {}));
    // The recursive CTE counts from 1 to 600. `substr('000'||i,-3)` keeps the last three digits,
    // so 7 gives `Key 007` and 600 gives `Key 600`, which makes name order match number order.
    QVERIFY(f.session().ADOCommand1.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<600) "
        "INSERT INTO tblKeys (displayname,keys,category,type) "
        "SELECT 'Key '||substr('000'||i,-3), 'Ctrl+F'||i, 'Bulk', 'Bulk' FROM n"));
    trigger(f, "optNewtest");
    QCOMPARE(row_count(available(f)), 600);
    type_name(f, "Everything");
    QStringList ids;
    for (int r = row_count(available(f)) - 1; r >= 0; --r) {
        ids << cell_text(available(f), r, 0);
        click_row(available(f), r);
    }
    click(editor(f), "btnSave");
    QVERIFY(select_test(f, "Everything"));
    QCOMPARE(f.main().selected_test().numtests, 600);
    QCOMPARE(f.main().selected_test().tests, ids.join(','));
    // If the keys hold IDs 1 to 600, their digits number 9 + 180 + 1503 = 1692, and with 599
    // commas the list is 2291 characters long.
    QVERIFY(f.main().selected_test().tests.size() > 2000);

    click(&f.main(), "btnModify");
    QCOMPARE(selected_ids(f), ids);
    click(editor(f), "btnSave");
    QVERIFY(select_test(f, "Everything"));
    QCOMPARE(f.main().selected_test().tests, ids.join(','));

    click(&f.main(), "btnRun");
    QVERIFY(f.window("frmTestoptions")->isVisible());
    // The options dialog counts all 600 questions before the run.
    QCOMPARE(f.window<TestOptionsDialog>("frmTestoptions")->question_count(), 600);
    // Queued before the Run click that shows the notice.
    answer_notice_ok();
    click(f.window("frmTestoptions"), "btnRun");
    QTRY_VERIFY(f.window<KeyTestWindow>("frmTest")->key_run().running());
}

void TestChoiceEditor::scenario_tests_pick_scenarios() {
    ShellFixture f;
    QVERIFY(f.build());
    // The sort order chosen for key tests carries over: keys become kinds.
    trigger(f, "optNewtest");
    auto* sort_item = editor(f)->findChild<QAction*>("SortbyKeysZA");
    QCOMPARE(sort_item->text(), QString("Sort by Keys (Z-A)"));
    sort_item->trigger();
    click(editor(f), "btnCancel");
    f.main().findChild<QRadioButton*>("chkScenario")->click();
    trigger(f, "optNewtest");
    // The same action is renamed when the editor lists scenarios, and the Z-A order carries over
    // onto `optiontype`. DESC puts `M`, shown as Choice, before `K`, shown as Key.
    QCOMPARE(sort_item->text(), QString("Sort by Kind (Z-A)"));
    QCOMPARE(cell_text(available(f), 0, 2), QString("Choice"));
    QCOMPARE(cell_text(available(f), row_count(available(f)) - 1, 2), QString("Key"));
    // The grid lists every row of `tblScenarios`.
    QCOMPARE(row_count(available(f)), column_of(f, "SELECT key FROM tblScenarios", "key").size());
    QCOMPARE(heading(available(f), 2), QString("Kind"));
    type_name(f, "Chart reading");
    for (const char* id : {"6", "1", "2"})
        add(f, id);
    click(editor(f), "btnSave");
    // `Chart reading` is already the name of a test, so Save is refused and the editor stays open
    // for a new name.
    QCOMPARE(last_message_text(),
             QString("There is already a test with the name you entered.\nPlease enter a "
                     "different name"));
    type_name(f, "Mixed scenarios");
    click(editor(f), "btnSave");
    QVERIFY(select_test(f, "Mixed scenarios"));
    QCOMPARE(f.main().selected_test().tests, QString("6,1,2"));
    // A test saved from scenario mode is stored with `testtype` `Scenario`.
    QCOMPARE(
        column_of(f, "SELECT testtype FROM tblTests WHERE testname='Mixed scenarios'", "testtype"),
        QStringList{"Scenario"});
}

// Each row names the modal editor expected for the mode and the insert that the queued answer runs
// while that editor is shown, so a new question exists when it closes.
void TestChoiceEditor::new_question_opens_the_editor_of_the_kind_data() {
    QTest::addColumn<bool>("scenario");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("insert");
    QTest::newRow("key test") << false << "frmKeyedit"
                              << "INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                                 "('Golf','Ctrl+G','Orders','Buy')";
    QTest::newRow("scenario test")
        << true << "frmScenedit"
        << "INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,"
           "choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES ('Golf','Risk',"
           "'Stops','M','','','a','b','c','','','s','r')";
}

// The question made in the modal editor is in the available list when it closes; the
// test's own list stays as it was.
void TestChoiceEditor::new_question_opens_the_editor_of_the_kind() {
    QFETCH(bool, scenario);
    QFETCH(QString, window);
    QFETCH(QString, insert);
    ShellFixture f;
    QVERIFY(f.build());
    if (scenario)
        f.main().findChild<QRadioButton*>("chkScenario")->click();
    trigger(f, "optNewtest");
    add(f, "1");
    const int before = row_count(available(f));
    // Left in modify mode by an earlier use, the key editor must come up for a new key.
    auto* key_editor = f.window<CustomKeyEditor>("frmKeyedit");
    // Puts the key editor into modify mode first. The check inside the answer then shows that
    // `btnNew` opens it for a new key and not for the question it was last given.
    key_editor->set_modify({"1", "Buy at market", "Ctrl+B", "Orders", "Buy"});
    bool new_mode = false;
    Dialogs::answer_modal([&](QDialog* d) {
        // True when another window was shown, as in scenario mode, or when the key editor was not
        // left in modify mode.
        new_mode = d != key_editor || !key_editor->modify_mode();
        QVERIFY(f.session().ADOCommand1.execute(insert));
    });
    click(editor(f), "btnNew");
    const auto modal = Dialogs::shown_of("modal");
    QCOMPARE(modal.size(), 1);
    QCOMPARE(modal[0].text, window);
    QVERIFY(new_mode);
    // The available list is reread after the editor closes. It gains exactly one row named `Golf`,
    // while the test's list keeps only ID 1.
    QCOMPARE(row_count(available(f)), before + 1);
    QCOMPARE(available(f)
                 ->model()
                 ->match(available(f)->model()->index(0, 1), Qt::DisplayRole, "Golf", -1,
                         Qt::MatchExactly)
                 .size(),
             1);
    QCOMPARE(selected_ids(f), QStringList{"1"});
    QVERIFY(editor(f)->isVisible());
}

// Each reason is a fragment the message must contain: the system's error text for a full disk and
// for a folder, and the program's own text for the size limit.
void TestChoiceEditor::an_order_that_cannot_be_stored_is_told_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << "full"
                               << "No space left on device";
    QTest::newRow("settings turned into a folder") << "folder"
                                                   << "Is a directory";
    QTest::newRow("settings too large") << "large"
                                        << "larger than 1 MB";
}

// The test is saved either way; only its order is lost, the user is told, and the
// settings keep what they said before.
void TestChoiceEditor::an_order_that_cannot_be_stored_is_told() {
    QFETCH(QString, how);
    QFETCH(QString, reason);
    ShellFixture f;
    const int key = ordered_test(f);
    QVERIFY(key > 0);
    click(&f.main(), "btnModify");
    add(f, "4");
    pick(control<QComboBox>(f, "cmbTesttype"), 0); // random order from now on
    // The settings are spoiled after the edits and before the snapshot, so the comparison below
    // proves Save changed nothing in the file.
    spoil_settings(f, how, key);
    const QByteArray settings_before = file_content(f.values().group_file("category.cfg"));
    click(editor(f), "btnSave");
    // Disarmed at once, so the armed fault cannot outlast this slot.
    platform::FileFaults::disarm();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Warning"));
    QVERIFY2(shown[0].text.startsWith("The test was saved, but its question order could not be "
                                      "stored: " +
                                      f.values().group_file("category.cfg") + ": "),
             qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(reason), qPrintable(shown[0].text));
    QCOMPARE(shown[0].icon, platform::MsgIcon::Warning);
    QVERIFY(!editor(f)->isVisible());
    QVERIFY(select_test(f, "Ordered"));
    QCOMPARE(f.main().selected_test().tests, QString("1,2,3,4"));
    QCOMPARE(file_content(f.values().group_file("category.cfg")), settings_before);
    if (how == "full")
        QCOMPARE(run_order(f, key), QString("Y"));
}

// However large the settings file, Run reads at most its limit, says why the order is
// random, and goes on.
void TestChoiceEditor::settings_that_cannot_be_read_are_told_on_run() {
    ShellFixture f;
    const int key = ordered_test(f);
    QVERIFY(key > 0);
    spoil_settings(f, "large", key);
    click(&f.main(), "btnRun");
    QVERIFY(f.window("frmTestoptions")->isVisible());
    QCOMPARE(last_message_caption(), QString("Warning"));
    QVERIFY2(last_message_text().startsWith("The group's settings could not be read, so this test "
                                            "asks its questions in random order: ") &&
                 last_message_text().contains("larger than 1 MB"),
             qPrintable(last_message_text()));
    // The options dialog still opens, with `cmbType` on its first entry.
    QCOMPARE(f.control<QComboBox>("frmTestoptions", "cmbType")->currentIndex(), 0);
}

// Without a mouse: the window opens on the name, Enter or Space on an available question
// adds it, Delete on the test's list removes the current entry.
void TestChoiceEditor::keyboard_builds_the_list() {
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys));
    trigger(f, "optNewtest");
    // Focus starts on the name both the first time and after Cancel, even though the grid held
    // focus when the window closed.
    QCOMPARE(editor(f)->focusWidget(), control<QLineEdit>(f, "txtName"));
    available(f)->setFocus();
    click(editor(f), "btnCancel");
    trigger(f, "optNewtest");
    QCOMPARE(editor(f)->focusWidget(), control<QLineEdit>(f, "txtName"));
    QTest::keyClicks(control<QLineEdit>(f, "txtName"), "Keys only");

    available(f)->setFocus();
    QCOMPARE(available(f)->currentIndex().row(), 0); // Alpha
    play(editor(f), "+Enter -Enter");
    QTest::keyClick(available(f), Qt::Key_Down);
    play(editor(f), "+Space -Space");
    QTest::keyClick(available(f), Qt::Key_Down);
    QTest::keyClick(available(f), Qt::Key_Down);
    play(editor(f), "+Enter -Enter");
    // Enter on Alpha, Space on Bravo, then two steps down to Delta, give IDs 1, 2 and 4.
    QCOMPARE(selected_ids(f), (QStringList{"1", "2", "4"}));
    QVERIFY(button_on(f, "btnSave"));
    // Ctrl+End moves to the last row, Foxtrot. Adding it is refused with Error and leaves the list
    // unchanged.
    QTest::keyClick(available(f), Qt::Key_End, Qt::ControlModifier); // Foxtrot, no combination
    play(editor(f), "+Enter -Enter");
    QCOMPARE(captions_of("message"), QStringList{"Error"});
    QCOMPARE(selected_ids(f), (QStringList{"1", "2", "4"}));

    selected(f)->setFocus();
    selected(f)->setCurrentCell(1, 1);
    // Row 1 holds ID 2, and Delete removes it.
    play(editor(f), "+Delete -Delete");
    QTRY_COMPARE(selected_ids(f), (QStringList{"1", "4"}));
    QVERIFY(editor(f)->isVisible());
}

void TestChoiceEditor::enter_presses_only_the_focused_button_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("open");
    // Only Up changes the order, and only Cancel closes the window. Enter in the name, the run
    // order box or the list does nothing.
    QTest::newRow("in the name") << "txtName" << QStringList{"1", "2", "3"} << true;
    QTest::newRow("in the run order") << "cmbTesttype" << QStringList{"1", "2", "3"} << true;
    QTest::newRow("in the test's list") << "grdSelected" << QStringList{"1", "2", "3"} << true;
    QTest::newRow("on Up") << "btnUp" << QStringList{"2", "1", "3"} << true;
    QTest::newRow("on Cancel") << "btnCancel" << QStringList{"1", "2", "3"} << false;
}

// The window has no default button: Enter presses the focused button and nothing else,
// not some button that had the focus before.
void TestChoiceEditor::enter_presses_only_the_focused_button() {
    QFETCH(QString, focus);
    QFETCH(QStringList, after);
    QFETCH(bool, open);
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys));
    trigger(f, "optNewtest");
    type_name(f, "Arranged");
    pick(control<QComboBox>(f, "cmbTesttype"), 1);
    for (const char* id : {"1", "2", "3"})
        add(f, id);
    click_row(selected(f), 1);
    // Focus passes through every button before reaching its target, so a button that held focus
    // earlier would be pressed if Enter went to it.
    for (const char* name : {"btnUp", "btnDown", "btnDelete", "btnNew", "btnSave"})
        control<QWidget>(f, name)->setFocus();
    control<QWidget>(f, qPrintable(focus))->setFocus();
    play(editor(f), "+Enter -Enter");
    QCOMPARE(selected_ids(f), after);
    QCOMPARE(editor(f)->isVisible(), open);
    QVERIFY(Dialogs::shown_of("message").isEmpty());
    QVERIFY(Dialogs::shown_of("modal").isEmpty());
    // No dialog appeared and no test named `Arranged` was saved.
    QVERIFY(!select_test(f, "Arranged"));
}

// The available list's last column, the subcategory, keeps room for its heading.
void TestChoiceEditor::every_column_shows_at_the_start_size() {
    ShellFixture f;
    QVERIFY(open_desk(f, desk_keys));
    trigger(f, "optNewtest");
    QHeaderView* header = available(f)->horizontalHeader();
    const int last = header->count() - 1;
    QCOMPARE(heading(available(f), last), QString("Type"));
    // Fitted as the window takes its size; the last column stretches over the rest.
    QTRY_VERIFY(header->sectionViewportPosition(last) + header->sectionSizeHint(last) <=
                available(f)->viewport()->width());
    // The header's total length equals the viewport width, and the last section is at least its
    // hint wide.
    QTRY_COMPARE(header->length(), available(f)->viewport()->width());
    QVERIFY(header->sectionSize(last) >= header->sectionSizeHint(last));
}

QTEST_MAIN(TestChoiceEditor)
#include "tst_choice_editor.moc"
