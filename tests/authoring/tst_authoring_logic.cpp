/*
 * Unit tests for the authoring rules and the SQL text the store builds, written as Qt data-driven
 * pairs. Each `_data` slot declares columns and adds named rows, and the slot of the same name
 * fetches one row at a time and compares the result of a single call with the expected value. They
 * cover how a list's sort order is carried between the key list and the scenario list, and how
 * every text is quoted into statements. They also cover the checks and messages of the key and
 * scenario editors, how category lists are built, and the rules for picture paths and copies.
 */
#include "authoring/KeyEditRules.h"
#include "authoring/QuestionSort.h"
#include "authoring/ScenarioRules.h"
#include "store/QuestionStatements.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using authoring::ListMode;
using authoring::MissingField;
using authoring::NewCategoryOutcome;

// Registers these types with Qt's meta-type system so that `QTest::addColumn` and `QFETCH` can
// carry them in data rows; a column of an unregistered type does not compile.
Q_DECLARE_METATYPE(ListMode)
Q_DECLARE_METATYPE(MissingField)
Q_DECLARE_METATYPE(NewCategoryOutcome::Kind)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(authoring::Choices)
Q_DECLARE_METATYPE(authoring::ScenarioEntries)

class TestAuthoringLogic : public QObject {
    Q_OBJECT
private slots:
    // QTest runs every private slot as a test function, and treats a slot whose name ends in
    // `_data` as the row provider of the slot named without that suffix, running it once per row.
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
    void only_a_key_makes_a_combination_data();
    void only_a_key_makes_a_combination();
    void typed_text_is_cut_to_the_room_left_data();
    void typed_text_is_cut_to_the_room_left();
    void choices_close_gaps_and_name_what_is_missing_data();
    void choices_close_gaps_and_name_what_is_missing();
    void scenario_statements_data();
    void scenario_statements();
    void picture_inside_images_folder_data();
    void picture_inside_images_folder();
    void picture_copy_never_replaces_a_file();
};

// The rows show the sort column being mapped both ways: in scenario mode `keys` becomes
// `optiontype`, and in custom key mode `optiontype` becomes `keys`, with ASC or DESC kept. Any
// other column passes through unchanged.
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
    // `key` begins like `keys` but is another column, so the mapping must match the whole column
    // name and not a prefix; here `key DESC` comes back as given.
    QTest::newRow("key is no keys") << "key DESC" << ListMode::Scenarios << "key DESC";
    QTest::newRow("name") << "displayname ASC" << ListMode::Scenarios << "displayname ASC";
    QTest::newRow("subcategory") << "type DESC" << ListMode::CustomKeys << "type DESC";
}

void TestAuthoringLogic::order_carries_over() {
    QFETCH(QString, order);
    QFETCH(ListMode, mode);
    QFETCH(QString, used);
    // The second check shows that `question_list_statement` applies the same mapping itself, so a
    // caller may pass the order chosen in either mode.
    QCOMPARE(store::order_for_mode(order, mode), used);
    QVERIFY(store::question_list_statement(mode, order).endsWith(" ORDER BY " + used));
}

// One `QuestionRow` holds a single quote in every text field, plus a backslash, markup and
// non-Latin text. Each expected statement doubles every single quote and keeps everything else
// exactly as typed.
void TestAuthoringLogic::statements_quote_every_text_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    // The first field, `"7"`, appears in neither statement: the insert lists only the four texts,
    // and the update takes its `WHERE key=7` from its second argument.
    const authoring::QuestionRow row{"7", "Bob's \\ <b>key</b>", "Ctrl+'", "O'Neil", "日本'語"};
    QTest::newRow("insert") << store::insert_key_statement(row)
                            << "INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                               "('Bob''s \\ <b>key</b>','Ctrl+''','O''Neil','日本''語')";
    QTest::newRow("update") << store::update_key_statement(row, 7)
                            << "UPDATE tblKeys SET displayname='Bob''s \\ <b>key</b>',"
                               "keys='Ctrl+''',category='O''Neil',type='日本''語' WHERE key=7";
    QTest::newRow("name check") << store::name_count_statement("tblScenarios", "It's")
                                << "SELECT count(key) as totcnt FROM tblScenarios WHERE "
                                   "displayname='It''s'";
    QTest::newRow("delete") << store::question_delete_statement(ListMode::Scenarios, 12)
                            << "DELETE * FROM tblScenarios WHERE key=12";
    // Both list statements select five columns in the same positions, with `keys` for custom keys
    // and `optiontype` for scenarios in the second place, so one grid layout serves both modes.
    QTest::newRow("key list") << store::question_list_statement(ListMode::CustomKeys,
                                                                "displayname ASC")
                              << "SELECT key,keys,displayname,category,type FROM tblKeys ORDER "
                                 "BY displayname ASC";
    QTest::newRow("scenario list")
        << store::question_list_statement(ListMode::Scenarios, "key DESC")
        << "SELECT key,optiontype,displayname,category,type FROM tblScenarios ORDER BY key DESC";
}

void TestAuthoringLogic::statements_quote_every_text() {
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(statement, expected);
}

// The expected report is a fixed head followed by one line per missing field, in the order name,
// category, subcategory. The lines are joined by newlines with no trailing one. Focus names the
// first missing field; a complete entry gives empty text and `MissingField::None`.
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
    // A name of two spaces and a subcategory of one space are both reported, so the fields are
    // judged after trimming; the category, `Orders`, passes.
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

// `typed` stands for the input box's answer: `nullopt` for a cancel, otherwise the text. The slot
// passes the existing list `{"None","Orders","Quotes","Купить"}`, which the index column refers
// to.
void TestAuthoringLogic::new_category_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<NewCategoryOutcome::Kind>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancelled") << std::optional<QString>() << NewCategoryOutcome::Nothing << -1
                               << "";
    // An empty answer does nothing, while `"   "` below is refused as blank, so emptiness is
    // tested before trimming.
    QTest::newRow("nothing typed")
        << std::optional<QString>("") << NewCategoryOutcome::Nothing << -1 << "";
    // `ORDERS` equals `Orders` apart from case, so the existing entry at index 1 is selected and
    // nothing is added.
    QTest::newRow("existing in other case")
        << std::optional<QString>("ORDERS") << NewCategoryOutcome::SelectExisting << 1 << "";
    // Case folding also works outside Latin: `КУПИТЬ` selects `Купить` at index 3.
    QTest::newRow("existing in other case, other script")
        << std::optional<QString>("КУПИТЬ") << NewCategoryOutcome::SelectExisting << 3 << "";
    // A new name is trimmed and only its first character is raised, giving `Nyse orders`.
    QTest::newRow("trimmed, first letter raised") << std::optional<QString>(" nyse orders ")
                                                  << NewCategoryOutcome::Add << -1 << "Nyse orders";
    // Nothing is lowered: `lEVEL 2` only has its first letter raised, so it becomes `LEVEL 2`.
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
    const auto outcome =
        authoring::new_category_outcome({"None", "Orders", "Quotes", "Купить"}, typed);
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.index, index);
    QCOMPARE(outcome.text, text);
}

// The distinct categories read from the table come back sorted without regard to case. `None` is
// inserted at its sorted place unless some casing of it is already present, and an empty table
// still yields `None`.
void TestAuthoringLogic::category_entries_data() {
    QTest::addColumn<QStringList>("distinct");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty table") << QStringList{} << QStringList{"None"};
    QTest::newRow("None in its place")
        << QStringList{"Zeta", "alpha", "orders"} << QStringList{"alpha", "None", "orders", "Zeta"};
    QTest::newRow("none already there") << QStringList{"B", "none"} << QStringList{"B", "none"};
    // The expected order places `Ёлка` after `ярлык`. Compared in lower case, ё (U+0451) follows я
    // (U+044F), so the sort goes by folded code units rather than by alphabet position.
    QTest::newRow("case aside in every script")
        << QStringList{"ярлык", "Ёлка", "Zeta", "ЖУК"}
        << QStringList{"None", "Zeta", "ЖУК", "ярлык", "Ёлка"};
}

void TestAuthoringLogic::category_entries() {
    QFETCH(QStringList, distinct);
    QFETCH(QStringList, entries);
    QCOMPARE(authoring::category_entries(distinct), entries);
}

// Every casing of a stored `None` reads as the no-combination caption; any other stored
// combination is shown as stored.
void TestAuthoringLogic::stored_none_reads_as_no_combination() {
    for (const char* stored : {"None", "none", "NONE"})
        QCOMPARE(authoring::combination_caption(stored), authoring::no_combination_caption);
    QCOMPARE(authoring::combination_caption("Ctrl+N"), QString("Ctrl+N"));
}

// A combination names a key only when at least one part is not a modifier. The key can be a letter
// sequence, a function key or punctuation such as `=`; modifiers alone, or an empty string, do not
// qualify.
void TestAuthoringLogic::only_a_key_makes_a_combination_data() {
    QTest::addColumn<QString>("combination");
    QTest::addColumn<bool>("key");
    QTest::newRow("modifier and key") << "Ctrl+B" << true;
    QTest::newRow("key alone") << "F5" << true;
    QTest::newRow("keys in order") << "Ctrl+Alt+A+O" << true;
    QTest::newRow("punctuation key") << "Shift+=" << true;
    QTest::newRow("one modifier") << "Ctrl" << false;
    QTest::newRow("every modifier") << "Ctrl+Alt+Shift" << false;
    QTest::newRow("a key without a name") << "" << false;
}

void TestAuthoringLogic::only_a_key_makes_a_combination() {
    QFETCH(QString, combination);
    QFETCH(bool, key);
    QCOMPARE(authoring::names_a_key(combination), key);
}

// `fitted_text` keeps at most `room` UTF-16 units of the typed text. A zero or negative room,
// which the text is already past, gives an empty string.
void TestAuthoringLogic::typed_text_is_cut_to_the_room_left_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("fits") << "abc" << 3 << "abc";
    QTest::newRow("cut") << "abcdef" << 2 << "ab";
    QTest::newRow("no room") << "a" << 0 << "";
    QTest::newRow("over the limit already") << "a" << -4 << "";
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // two UTF-16 units
    // `a` plus the two-unit character is exactly 3 units, so a room of 3 keeps it all. A room of 2
    // would end between the two units, so the whole character is dropped and only `a` is left.
    QTest::newRow("whole character kept") << "a" + clef << 3 << "a" + clef;
    QTest::newRow("half a character dropped") << "a" + clef << 2 << "a";
}

void TestAuthoringLogic::typed_text_is_cut_to_the_room_left() {
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(QString, fitted);
    QCOMPARE(authoring::fitted_text(text, room), fitted);
}

// `check_choices` works on the five choice fields. Choices three to five close their gaps by
// moving later entries up. An empty first, second or third choice is named in the message, and the
// fields are then left exactly as entered. Focus is the index of the first missing one, or -1 when
// all is well.
void TestAuthoringLogic::choices_close_gaps_and_name_what_is_missing_data() {
    QTest::addColumn<authoring::Choices>("entered");
    QTest::addColumn<authoring::Choices>("kept");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    const QString head = "Please correct the following to continue:\n\n";
    const QString best = "Please specify the \"Best\" choice\n";
    const QString first = "Please specify the first \"Wrong\" choice\n";
    const QString second = "Please specify the second \"Wrong\" choice\n";
    QTest::newRow("fourth moves up to third")
        << authoring::Choices{"a", "b", "", "d", ""} << authoring::Choices{"a", "b", "d", "", ""}
        << QString() << -1;
    QTest::newRow("fifth moves up twice")
        << authoring::Choices{"a", "b", "", "", "e"} << authoring::Choices{"a", "b", "e", "", ""}
        << QString() << -1;
    // The gap in the second place is not closed by moving `c` up. The third place is filled, so
    // only the first wrong choice is named, and focus goes to index 1.
    QTest::newRow("only the first gap is named")
        << authoring::Choices{"a", "", "c", "", ""} << authoring::Choices{"a", "", "c", "", ""}
        << head + first << 1;
    // A default-constructed `Choices` is all empty: every missing field is named in order, and
    // focus goes to the best choice at index 0.
    QTest::newRow("all empty, in order")
        << authoring::Choices{} << authoring::Choices{} << head + best + first + second << 0;
    // Stored trimmed, a choice of spaces only would drop the question from every run.
    QTest::newRow("spaces only are missing")
        << authoring::Choices{"a", "  ", " c ", "", ""}
        << authoring::Choices{"a", "  ", " c ", "", ""} << head + first << 1;
    QTest::newRow("all spaces, in order")
        << authoring::Choices{" ", "\t", " ", "", ""} << authoring::Choices{" ", "\t", " ", "", ""}
        << head + best + first + second << 0;
    // A fourth choice of spaces only counts as empty, so `e` moves from fifth to third and the
    // spaces are dropped rather than moved up.
    QTest::newRow("spaces do not take a gap")
        << authoring::Choices{"a", "b", "", "  ", "e"} << authoring::Choices{"a", "b", "e", "", ""}
        << QString() << -1;
}

void TestAuthoringLogic::choices_close_gaps_and_name_what_is_missing() {
    QFETCH(authoring::Choices, entered);
    QFETCH(authoring::Choices, kept);
    QFETCH(QString, message);
    QFETCH(int, focus);
    const authoring::ChoiceCheck check = authoring::check_choices(entered);
    QCOMPARE(check.choices, kept);
    QCOMPARE(check.message, message);
    QCOMPARE(check.focus, focus);
}

// Two scenario entries give the exact insert and update text. The multiple-choice entry shows
// name, choices and scenario trimmed and quote-doubled, a blank choice stored as `''`, optiontype
// `M`, and the picture path with its backslash kept.
void TestAuthoringLogic::scenario_statements_data() {
    QTest::addColumn<authoring::ScenarioEntries>("entries");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("update");
    authoring::ScenarioEntries choice;
    choice.name = " Bob's chart ";
    choice.category = "Gaps";
    choice.type = "Open";
    choice.imagepath = "ROOT\\";
    choice.imagefile = "O'Neil chart.jpg";
    choice.choices = {"Buy", " Sell ", "Wait", "  ", ""};
    choice.scenario = " It gaps up ";
    choice.reason = "Momentum";
    QTest::newRow("multiple choice with picture")
        << choice
        << "INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,"
           "choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES ('Bob''s chart',"
           "'Gaps','Open','M','ROOT\\','O''Neil chart.jpg','Buy','Sell','Wait','','','It gaps "
           "up','Momentum')"
        << "UPDATE tblScenarios SET displayname='Bob''s chart', category='Gaps', type='Open', "
           "optiontype='M', imagepath='ROOT\\', imagefile='O''Neil chart.jpg', choice1='Buy', "
           "choice2='Sell', choice3='Wait', choice4='', choice5='', scenario='It gaps up', "
           "reason='Momentum' WHERE key=7";
    // With `multiple` false the optiontype is `K`. `answer_key` 12 is stored as choice1 and
    // choices two to five are empty, even though `choices` holds text. The unset picture and
    // reason fields become `''`.
    authoring::ScenarioEntries key;
    key.name = "Hit it";
    key.category = "None";
    key.type = "None";
    key.multiple = false;
    key.choices = {"left", "over", "", "", ""};
    key.answer_key = 12;
    key.scenario = "Bid drops";
    QTest::newRow("key answer without picture")
        << key
        << "INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,"
           "choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES ('Hit it','None',"
           "'None','K','','','12','','','','','Bid drops','')"
        << "UPDATE tblScenarios SET displayname='Hit it', category='None', type='None', "
           "optiontype='K', imagepath='', imagefile='', choice1='12', choice2='', choice3='', "
           "choice4='', choice5='', scenario='Bid drops', reason='' WHERE key=7";
}

void TestAuthoringLogic::scenario_statements() {
    QFETCH(authoring::ScenarioEntries, entries);
    QFETCH(QString, insert);
    QFETCH(QString, update);
    QCOMPARE(store::insert_scenario_statement(entries), insert);
    // Both updates take their key from the second argument, here 7, whichever entry is used.
    QCOMPARE(store::update_scenario_statement(entries, 7), update);
}

// `inside_folder` accepts a path under `/g/General/images/` at any depth, with letter case
// ignored. It rejects a path that only contains the folder further down, one that leaves it again
// through `..`, and a sibling that merely shares the prefix (`images2`).
void TestAuthoringLogic::picture_inside_images_folder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("directly") << "/g/General/images/a.jpg" << true;
    QTest::newRow("sub-folder") << "/g/General/images/charts/a.jpg" << true;
    QTest::newRow("other letter case") << "/g/General/IMAGES/a.jpg" << true;
    QTest::newRow("elsewhere") << "/home/u/a.jpg" << false;
    QTest::newRow("name only contains it") << "/home/u/g/General/images/a.jpg" << false;
    QTest::newRow("leads out again") << "/g/General/images/../a.jpg" << false;
    QTest::newRow("sibling folder") << "/g/General/images2/a.jpg" << false;
}

void TestAuthoringLogic::picture_inside_images_folder() {
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(authoring::inside_folder("/g/General/images/", path), inside);
}

// Three files in a temporary folder: `new.jpg` and `twin.jpg` hold the same bytes, and `old.jpg`
// holds other bytes.
void TestAuthoringLogic::picture_copy_never_replaces_a_file() {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("new.jpg", "new picture");
    write("old.jpg", "old picture");
    write("twin.jpg", "new picture");
    // The target already exists, so `copy_picture` returns false. The read that follows proves the
    // target still holds its old bytes.
    QVERIFY(!authoring::copy_picture(dir.filePath("new.jpg"), dir.filePath("old.jpg")));
    QFile old(dir.filePath("old.jpg"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old picture"));
    QVERIFY(!authoring::same_file_content(dir.filePath("new.jpg"), dir.filePath("old.jpg")));
    // `same_file_content` compares bytes and not names, so `twin.jpg` matches `new.jpg`.
    QVERIFY(authoring::same_file_content(dir.filePath("new.jpg"), dir.filePath("twin.jpg")));
    // `copy_target` joins the images folder with the source's file name alone, keeping the quote
    // and the non-ASCII letter, and drops the source folder.
    QCOMPARE(authoring::copy_target(dir.path() + "/images/", "/else/where/Bob's ü.jpg"),
             dir.path() + "/images/Bob's ü.jpg");
}

// `QTEST_MAIN` supplies `main()`, which creates the application object and runs the slots. The
// `.moc` include adds the meta-object code for the `Q_OBJECT` class declared in this file.
QTEST_MAIN(TestAuthoringLogic)
#include "tst_authoring_logic.moc"
