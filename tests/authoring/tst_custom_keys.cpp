// The custom key windows on a group database of their own: the question list, the
// editor and the capture window, linked as the program links them, every box answered
// through the dialog layer and every combination pressed as key events.

#include "support/Controls.h"
#include "support/GridCells.h"
#include "support/GroupDatabase.h"
#include "support/KeyScript.h"

#include "authoring/CustomKeyEditor.h"
#include "authoring/CustomKeyWindows.h"
#include "authoring/QuestionGrid.h"
#include "authoring/QuestionListWindow.h"
#include "keys/KeyCaptureDialog.h"
#include "keys/KeyRecorder.h"
#include "platform/Dialogs.h"
#include "store/Command.h"
#include "store/Connection.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/Query.h"
#include "store/QuestionStatements.h"
#include "store/Schema.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using authoring::ListMode;
using platform::Dialogs;
using platform::MsgIcon;
using test_support::cell_text;
using test_support::play;
using test_support::row_count;

// Drives the custom key list, the editor and the capture window against a freshly built group
// database in each test, checking what reaches tblKeys, what the grid shows and which boxes the
// scripted dialog layer records. Each test builds a Group, which opens the database, turns the
// session's failure signals into message boxes and links the three windows. The list opens the
// editor modally, and the editor opens the capture window. Every modal window and box is answered
// by a handler queued on Dialogs before the click that opens it. ListMode is declared as a
// metatype so data rows can carry it through QFETCH.
Q_DECLARE_METATYPE(ListMode)

namespace {

using Rows = QList<QStringList>;

// The database file lives inside the temporary directory, so it is deleted together with that
// directory; the path is returned for Connection::open.
QString make_database(const QTemporaryDir& dir) {
    const QString file = dir.filePath("hotdrill.kbt");
    test_support::make_group_database(file);
    return file;
}

// Searches all descendants by object name. A missing control ends the whole run through qFatal
// rather than failing one test, because every caller dereferences the result at once.
template <typename T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// One group database with the custom key windows on it.
class Group {
public:
    // Puts Dialogs into scripted mode and empties its queue and record, then clears the recorder's
    // target, so no answer, shown box or target left by an earlier test reaches this one.
    Group() {
        Dialogs::set_scripted(true);
        Dialogs::clear();
        keys::recorder().recorder_set_target(QString());
        // Every test needs the tables, so a database that fails to open ends the run instead of
        // letting each check fail on its own.
        if (!connection.open(make_database(dir)))
            qFatal("group database not opened");
        // Nothing here has to survive a power cut; the tests stay fast.
        QSqlQuery(connection.database()).exec("PRAGMA synchronous=OFF");
        // Shown as the program shows them.
        QObject::connect(&session, &store::GroupSession::updateFailed, [] {
            // Any updateFailed becomes this fixed "Critical Error" box;
            // failed_save_keeps_the_editor_open expects it to be the first caption recorded.
            Dialogs::message(nullptr, "Critical Error",
                             "Unable to update the system\nSee Help error messages for more info",
                             MsgIcon::Error, platform::Ok);
        });
        QObject::connect(&session, &store::GroupSession::engineError, [](const QString& message) {
            // engineError passes its own text on to an error box, so the message recorded is the
            // session's text.
            Dialogs::message(nullptr, "Brevik", message, MsgIcon::Error, platform::Ok);
        });
        // Runs in the constructor body, after every member exists: capture, editor and list are
        // declared in that order and built in that order.
        authoring::link_custom_key_windows(list, editor, capture);
    }
    // Members are destroyed in reverse order of declaration, so list, editor and capture go before
    // session, and dir goes last, deleting the database file after the connection has closed.
    ~Group() { list.close(); }

    void add_key(const QString& name, const QString& keys, const QString& category,
                 const QString& type) {
        // Uses the program's own insert statement. The empty first field leaves the key to the
        // database, and the tests expect keys 1, 2, … in insertion order. QVERIFY returns only
        // from this helper, so a failed insert is recorded while the calling test keeps running.
        QVERIFY(command.execute(store::insert_key_statement({{}, name, keys, category, type})));
    }
    void add_scenario(const QString& name, const QString& optiontype, const QString& category,
                      const QString& type) {
        // Every column except the four that vary is filled with fixed values, one choice and a
        // situation text, so the scenario rows differ only in name, kind, category and
        // subcategory.
        QVERIFY(command.execute("INSERT INTO tblScenarios (displayname,category,type,optiontype,"
                                "imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,"
                                "scenario,reason) VALUES ('" +
                                name + "','" + category + "','" + type + "','" + optiontype +
                                "','','','1','','','','','Situation','')"));
    }

    // Returns each tblKeys row as five strings in key order. If the query fails to open, for
    // example after the table has been dropped, it returns an empty list, which differs from any
    // expected rows.
    Rows stored_keys() {
        store::Query q(connection);
        Rows rows;
        if (!q.open("SELECT key,displayname,keys,category,type FROM tblKeys ORDER BY key"))
            return rows;
        // store::Query walks rows with first/eof/next rather than Qt's next-only loop.
        for (q.first(); !q.eof(); q.next())
            rows << QStringList{q.text("key"), q.text("displayname"), q.text("keys"),
                                q.text("category"), q.text("type")};
        return rows;
    }

    // The mode is set before show, because showing is what applies the mode's texts, columns and
    // rows.
    void show(ListMode mode) {
        list.set_list_mode(mode);
        list.show();
    }

    // Looked up by name on every call, so a rebuilt grid is still found.
    QTableView* grid() { return control<QTableView>(&list, "grdCustom"); }
    QPushButton* list_button(const char* name) { return control<QPushButton>(&list, name); }

    // row_count is read again on each pass. An empty list still yields one row with a blank ID,
    // which empty_list checks.
    QStringList column(int c) {
        QStringList cells;
        for (int r = 0; r < row_count(grid()); ++r)
            cells << cell_text(grid(), r, c);
        return cells;
    }

    void select(const QString& name) {
        // Exact match on the name column. A name that is not found records a failure with the name
        // as its message and returns before anything is selected.
        const int row = int(column(1).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        grid()->selectRow(row);
    }

    // Captions of every message box recorded since the last Dialogs::clear, in the order they were
    // shown.
    QStringList messages() {
        QStringList captions;
        for (const auto& d : Dialogs::shown_of("message"))
            captions << d.caption;
        return captions;
    }

    // Declared first so that it outlives the session holding the database file open.
    QTemporaryDir dir;
    store::GroupSession session;
    // References into the session, so the tests and the windows share one connection and one
    // command; statement_log on this connection sees the list's queries.
    store::Connection& connection = session.ADOConnection1;
    store::Command& command = session.ADOCommand1;
    store::ProgramValues values;
    KeyCaptureDialog capture;
    // The editor and the list share the session and the program values, so a key saved in the
    // editor is in the database the list reads.
    CustomKeyEditor editor{session, values};
    QuestionListWindow list{session, values};
};

// Editor controls, for the handlers that drive the modal editor.
struct Editor {
    // The modal editor passed to answer_modal. It is valid only while the handler runs, since the
    // window is driven inside the click that opened it.
    QDialog* window;
    QLineEdit* name() { return control<QLineEdit>(window, "txtDisplay"); }
    QPushButton* keys() { return control<QPushButton>(window, "btnKeys"); }
    QComboBox* category() { return control<QComboBox>(window, "cmbCategory"); }
    QComboBox* type() { return control<QComboBox>(window, "cmbType"); }
    QPushButton* button(const char* name) { return control<QPushButton>(window, name); }

    // Presses `script` in the capture window opened by the combination button.
    void press(const QString& script) {
        // The handler is queued before the click, because the click opens the capture window
        // modally. The script presses and releases keys in the order written: "+Ctrl +B -B -Ctrl"
        // leaves the button reading "Ctrl+B".
        Dialogs::answer_modal([script](QDialog* capture) { play(capture, script); });
        keys()->click();
    }
    // Chooses the entry in the open drop-down list, as a user does.
    void pick(QComboBox* list, const QString& entry) {
        // findText matches the whole text, case-sensitively, by default. A missing entry fails
        // here, before anything is picked; the final compare confirms that the user-style pick
        // landed on it.
        const int index = list->findText(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        test_support::pick(list, index);
        QCOMPARE(list->currentText(), entry);
    }
    void new_entry(const char* button_name, const QString& typed) {
        // Queues the text for the next input box and clicks the button that asks for it;
        // std::nullopt instead would answer as if the box were cancelled.
        Dialogs::answer_input(typed);
        button(button_name)->click();
    }
    void save() { button("btnSave")->click(); }
};

// Opens the editor from the list's button and drives it with `drive`.
void from_list(QPushButton* button, std::function<void(Editor&)> drive) {
    // The answer is queued before the click, since the click runs the modal editor. The Editor
    // wrapper is built inside the handler so its lookups search the window actually shown.
    Dialogs::answer_modal([drive](QDialog* window) {
        Editor e{window};
        drive(e);
    });
    button->click();
}

} // namespace

// Each slot with a _data twin runs once per data row. Every test builds its own Group, so tests
// share no database or recorded dialogs.
class TestCustomKeys : public QObject {
    Q_OBJECT
private slots:
    void empty_list_data();
    void empty_list();
    void mode_texts_data();
    void mode_texts();
    void sort_items_data();
    void sort_items();
    void sort_order_carries_over_between_modes();
    void create_modify_rename_delete_round_trip();
    void escape_deletes_and_enter_creates();
    void incomplete_entries_are_refused_data();
    void incomplete_entries_are_refused();
    void no_combination_question();
    void modifiers_alone_are_no_combination_data();
    void modifiers_alone_are_no_combination();
    void focus_and_enter_data();
    void focus_and_enter();
    void duplicate_names_are_refused_data();
    void duplicate_names_are_refused();
    void new_category_entries();
    void texts_round_trip_exactly_data();
    void texts_round_trip_exactly();
    void untrainable_combination_warns_before_saving_data();
    void untrainable_combination_warns_before_saving();
    void failed_save_keeps_the_editor_open();
    void question_count_is_announced();
};

// Both modes must show the same empty state.
void TestCustomKeys::empty_list_data() {
    QTest::addColumn<ListMode>("mode");
    QTest::newRow("custom keys") << ListMode::CustomKeys;
    QTest::newRow("scenarios") << ListMode::Scenarios;
}

void TestCustomKeys::empty_list() {
    QFETCH(ListMode, mode);
    Group g;
    // The spy is attached before show, so the count sent on showing is caught; last() is the most
    // recent emission.
    QSignalSpy count(&g.list, &QuestionListWindow::questionsChanged);
    g.show(mode);
    // An empty table still shows one blank row, with Modify and Delete disabled so nothing can act
    // on it.
    QCOMPARE(row_count(g.grid()), 1);
    QCOMPARE(g.column(0), QStringList{""});
    QVERIFY(!g.list_button("btnModify")->isEnabled());
    QVERIFY(!g.list_button("btnDelete")->isEnabled());
    QCOMPARE(count.last().at(0).toInt(), 0);

    const QRect cell = g.grid()->visualRect(g.grid()->model()->index(0, 1));
    // A double-click and Escape on the blank row, which on a real row open the editor and ask to
    // delete, must show no box or window at all.
    QTest::mouseDClick(g.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    test_support::play(&g.list, "+Escape -Escape");
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestCustomKeys::mode_texts_data() {
    QTest::addColumn<ListMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("kind_sort");
    // Compared exactly, so the two spaces after "OR" in the scenario heading have to stay as
    // shown.
    QTest::newRow("custom keys")
        << ListMode::CustomKeys << "Custom Key Configuration"
        << "Create your own \"custom\" keys to include in Scenario and Key tests. You can use "
           "virtually any combination of keys. Example: \"Copy\" key requires user press "
           "\"Ctrl+C\" keys. See help."
        << "Defined Custom &Keys"
        << QStringList{"ID", "Custom Key Name", "Keys", "Category", "Subcategory"}
        << "Sort by Keys";
    QTest::newRow("scenarios")
        << ListMode::Scenarios << "Scenario Question Configuration"
        << "Scenario questions describe a situation with an optional picture. The user must "
           "press a specific custom key OR  a multiple choice answer. They are used in scenario "
           "tests. See help."
        << "Defined Scenario &Questions"
        << QStringList{"ID", "Scenario Name", "Kind", "Category", "Subcategory"} << "Sort by Kind";
}

void TestCustomKeys::mode_texts() {
    QFETCH(ListMode, mode);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    QFETCH(QString, frame);
    QFETCH(QStringList, columns);
    QFETCH(QString, kind_sort);
    Group g;
    // Open in the other mode first: every text is set again on showing.
    g.show(mode == ListMode::CustomKeys ? ListMode::Scenarios : ListMode::CustomKeys);
    // Closed before showing again, so the second show is the one that applies the texts.
    g.list.close();
    g.show(mode);
    QCOMPARE(g.list.windowTitle(), caption);
    QCOMPARE(control<QLabel>(&g.list, "lblHeading")->text(), heading);
    QCOMPARE(control<QGroupBox>(&g.list, "grpCustom")->title(), frame);
    QStringList shown;
    // Reads the first five column headings, ID through Subcategory.
    for (int c = 0; c < 5; ++c)
        shown << test_support::heading(g.grid(), c);
    QCOMPARE(shown, columns);
    QCOMPARE(control<QAction>(&g.list, "optSortbyKeys")->text(), kind_sort);
    // The descending kind action keeps its "Keys" caption in both modes; only the ascending one is
    // renamed to "Sort by Kind".
    QCOMPARE(control<QAction>(&g.list, "SortbyKeysZA")->text(), QString("Sort by Keys (Z-A)"));
}

void TestCustomKeys::sort_items_data() {
    QTest::addColumn<ListMode>("mode");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("ids");
    const auto k = ListMode::CustomKeys;
    // Every ascending order of the four keys differs from every other order and its reverse.
    QTest::newRow("keys: ID 1-9") << k << "sortbyID19"
                                  << "Sort by ID (1-9)"
                                  << "key ASC" << QStringList{"1", "2", "3", "4"};
    QTest::newRow("keys: ID 9-1") << k << "SortbyID91"
                                  << "Sort by ID (9-1)"
                                  << "key DESC" << QStringList{"4", "3", "2", "1"};
    QTest::newRow("keys: name A-Z") << k << "sortbyDisplaytextaz"
                                    << "Sort by Question Name (A-Z)"
                                    << "displayname ASC" << QStringList{"2", "4", "3", "1"};
    QTest::newRow("keys: name Z-A") << k << "SortbyPracticeNameZA"
                                    << "Sort by Question Name (Z-A)"
                                    << "displayname DESC" << QStringList{"1", "3", "4", "2"};
    // Keys ascending: Alt+C(3), Ctrl+B(2), F9(1), Shift+D(4).
    QTest::newRow("keys: keys A-Z") << k << "optSortbyKeys"
                                    << "Sort by Keys"
                                    << "keys ASC" << QStringList{"3", "2", "1", "4"};
    QTest::newRow("keys: keys Z-A") << k << "SortbyKeysZA"
                                    << "Sort by Keys (Z-A)"
                                    << "keys DESC" << QStringList{"4", "1", "2", "3"};
    // Category ascending: Alpha(4), Bonds(1), cash(3), Deals(2). The lower-case "cash" lands third
    // only if case is ignored.
    QTest::newRow("keys: category A-Z") << k << "SortbyCategory"
                                        << "Sort by Category (A-Z)"
                                        << "category ASC" << QStringList{"4", "1", "3", "2"};
    QTest::newRow("keys: category Z-A") << k << "SortbyCategoryZA"
                                        << "Sort by Category (Z-A)"
                                        << "category DESC" << QStringList{"2", "3", "1", "4"};
    // Subcategory ascending: a(3), B(1), c(4), d(2).
    QTest::newRow("keys: subcategory A-Z") << k << "SortbyType"
                                           << "Sort by Subcategory (A-Z)"
                                           << "type ASC" << QStringList{"3", "1", "4", "2"};
    QTest::newRow("keys: subcategory Z-A") << k << "SortbyTypeZA"
                                           << "Sort by Subcategory (Z-A)"
                                           << "type DESC" << QStringList{"2", "4", "1", "3"};
    const auto s = ListMode::Scenarios;
    QTest::newRow("scenarios: ID 1-9") << s << "sortbyID19"
                                       << "Sort by ID (1-9)"
                                       << "key ASC" << QStringList{"1", "2", "3"};
    QTest::newRow("scenarios: ID 9-1") << s << "SortbyID91"
                                       << "Sort by ID (9-1)"
                                       << "key DESC" << QStringList{"3", "2", "1"};
    // Scenario names ascending: alert(2), Break(3), Gap(1).
    QTest::newRow("scenarios: name A-Z") << s << "sortbyDisplaytextaz"
                                         << "Sort by Question Name (A-Z)"
                                         << "displayname ASC" << QStringList{"2", "3", "1"};
    QTest::newRow("scenarios: name Z-A") << s << "SortbyPracticeNameZA"
                                         << "Sort by Question Name (Z-A)"
                                         << "displayname DESC" << QStringList{"1", "3", "2"};
    // Questions answered by a key ("K") come before multiple choice ("M"); the two "M"
    // may come in either order.
    QTest::newRow("scenarios: kind A-Z") << s << "optSortbyKeys"
                                         << "Sort by Kind"
                                         << "optiontype ASC" << QStringList{"2", "*", "*"};
    // Kind descending puts both "M" rows first and the "K" row last, the reverse of the row above.
    QTest::newRow("scenarios: kind Z-A") << s << "SortbyKeysZA"
                                         << "Sort by Keys (Z-A)"
                                         << "optiontype DESC" << QStringList{"*", "*", "2"};
    // bonds(3), Equity(1), Futures(2): again case is ignored.
    QTest::newRow("scenarios: category A-Z") << s << "SortbyCategory"
                                             << "Sort by Category (A-Z)"
                                             << "category ASC" << QStringList{"3", "1", "2"};
    QTest::newRow("scenarios: category Z-A") << s << "SortbyCategoryZA"
                                             << "Sort by Category (Z-A)"
                                             << "category DESC" << QStringList{"2", "1", "3"};
    QTest::newRow("scenarios: subcategory A-Z") << s << "SortbyType"
                                                << "Sort by Subcategory (A-Z)"
                                                << "type ASC" << QStringList{"1", "2", "3"};
    QTest::newRow("scenarios: subcategory Z-A") << s << "SortbyTypeZA"
                                                << "Sort by Subcategory (Z-A)"
                                                << "type DESC" << QStringList{"3", "2", "1"};
}

void TestCustomKeys::sort_items() {
    QFETCH(ListMode, mode);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, order);
    QFETCH(QStringList, ids);
    Group g;
    // Mixed-case names, categories and subcategories make a case-sensitive order differ from the
    // expected one.
    g.add_key("Delta", "F9", "Bonds", "B");
    g.add_key("alpha", "Ctrl+B", "Deals", "d");
    g.add_key("Charlie", "Alt+C", "cash", "a");
    g.add_key("Bravo", "Shift+D", "Alpha", "c");
    g.add_scenario("Gap", "M", "Equity", "a");
    g.add_scenario("alert", "K", "Futures", "B");
    g.add_scenario("Break", "M", "bonds", "c");
    g.show(mode);

    // The menu is the grid's context menu.
    auto* menu = control<QMenu>(&g.list, "PopupMenu1");
    // The right-click is sent straight to the viewport at the centre of the first row's name cell,
    // with the global position mapped from it, so the grid opens its own context menu.
    const QRect cell = g.grid()->visualRect(g.grid()->model()->index(0, 1));
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, cell.center(),
                                  g.grid()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(g.grid()->viewport(), &right_click);
    QVERIFY(menu->isVisible());
    auto* action = control<QAction>(&g.list, qPrintable(item));
    QCOMPARE(action->text(), caption);
    // The menu is hidden before the action is triggered, so no open popup is left running.
    menu->hide();
    // The log is emptied just before the action fires, so any ORDER BY found below comes from this
    // action alone.
    g.connection.statement_log().clear();
    action->trigger();

    // Wherever the expected id is "*", the shown id is overwritten with "*", so the two "M"
    // scenarios compare equal in either order; any extra rows still make the lists differ.
    QStringList shown = g.column(0);
    for (int i = 0; i < ids.size() && i < shown.size(); ++i)
        if (ids[i] == "*")
            shown[i] = "*";
    QCOMPARE(shown, ids);
    QVERIFY2(g.connection.statement_log().join('\n').contains("ORDER BY " + order),
             qPrintable(g.connection.statement_log().join('\n')));
    // The window also keeps the clause it applied, and that clause is what carries over when the
    // mode changes.
    QCOMPARE(g.list.sort_order(), order);
}

void TestCustomKeys::sort_order_carries_over_between_modes() {
    Group g;
    g.add_key("Sell", "Ctrl+S", "Orders", "Sell");
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.add_scenario("Gap", "M", "Equity", "Open");
    g.add_scenario("Alert", "K", "Equity", "Open");
    g.show(ListMode::CustomKeys);
    // Keys descending in key mode gives Ctrl+S, then Ctrl+B.
    control<QAction>(&g.list, "SortbyKeysZA")->trigger();
    QCOMPARE(g.column(2), (QStringList{"Ctrl+S", "Ctrl+B"}));
    g.list.close();

    g.show(ListMode::Scenarios);
    // Shown in scenario mode, the same descending setting orders by kind descending: Choice (M)
    // before Key (K).
    QCOMPARE(g.column(2), (QStringList{"Choice", "Key"}));
    control<QAction>(&g.list, "optSortbyKeys")->trigger();
    // Kind ascending puts Key before Choice.
    QCOMPARE(g.column(2), (QStringList{"Key", "Choice"}));
    g.list.close();

    g.show(ListMode::CustomKeys);
    // Back in key mode, the kind sort reads as keys ascending: Ctrl+B before Ctrl+S. By ID the
    // order would be Ctrl+S first.
    QCOMPARE(g.column(2), (QStringList{"Ctrl+B", "Ctrl+S"}));
    // A clause naming a column the other table lacks would fail and show a box; none was recorded.
    QVERIFY(Dialogs::shown().isEmpty()); // no failed query
}

void TestCustomKeys::create_modify_rename_delete_round_trip() {
    Group g;
    g.show(ListMode::CustomKeys);

    from_list(g.list_button("btnNew"), [](Editor& e) {
        // A new question has no ID yet, so the ID label stays hidden.
        QVERIFY(!control<QLabel>(e.window, "lblIDval")->isVisible());
        QCOMPARE(e.category()->currentIndex(), -1);
        // With no keys stored, the only category entry is "None", and nothing is selected.
        QCOMPARE(e.category()->count(), 1); // "None" only
        QTest::keyClicks(e.name(), "Buy");
        e.press("+Ctrl +B -B -Ctrl");
        QCOMPARE(e.keys()->text(), QString("Ctrl+B"));
        // Entries typed in lower case are stored capitalized, "orders" as "Orders" and "buy" as
        // "Buy", as the stored row below shows.
        e.new_entry("btnCategory", "orders");
        e.new_entry("btnSubcategory", "buy");
        e.save();
        QVERIFY(!e.window->isVisible());
    });
    QCOMPARE(g.stored_keys(), (Rows{{"1", "Buy", "Ctrl+B", "Orders", "Buy"}}));
    QCOMPARE(g.column(1), QStringList{"Buy"});

    // Changed combination, same name: updated in place without questions.
    from_list(g.list_button("btnModify"), [](Editor& e) {
        QCOMPARE(control<QLabel>(e.window, "lblIDval")->text(), QString("1"));
        QVERIFY(control<QLabel>(e.window, "lblIDval")->isVisible());
        QCOMPARE(e.name()->text(), QString("Buy"));
        QCOMPARE(e.keys()->text(), QString("Ctrl+B"));
        QCOMPARE(e.category()->currentText(), QString("Orders"));
        QCOMPARE(e.type()->currentText(), QString("Buy"));
        e.press("+Ctrl +Shift +B -B -Shift -Ctrl");
        e.save();
    });
    QVERIFY(Dialogs::shown_of("message").isEmpty());
    QCOMPARE(g.stored_keys(), (Rows{{"1", "Buy", "Ctrl+Shift+B", "Orders", "Buy"}}));

    // Renamed, Yes: the same row gets the new name.
    from_list(g.list_button("btnModify"), [](Editor& e) {
        // A changed name asks "Rename Question?" with no icon; Yes keeps row 1 and gives it the
        // new name.
        e.name()->setText("Buy now");
        Dialogs::answer_message(platform::Yes);
        e.save();
    });
    QCOMPARE(g.messages(), QStringList{"Rename Question?"});
    QCOMPARE(Dialogs::shown_of("message").last().icon, MsgIcon::None);
    QCOMPARE(g.stored_keys(), (Rows{{"1", "Buy now", "Ctrl+Shift+B", "Orders", "Buy"}}));

    // Renamed, No: a new row, the old one unchanged.
    g.select("Buy now");
    from_list(g.list_button("btnModify"), [](Editor& e) {
        e.name()->setText("Buy more");
        e.pick(e.type(), "None");
        // No leaves row 1 as it was and stores the edit as a new row 2, here with subcategory
        // "None".
        Dialogs::answer_message(platform::No);
        e.save();
    });
    QCOMPARE(g.stored_keys(), (Rows{{"1", "Buy now", "Ctrl+Shift+B", "Orders", "Buy"},
                                    {"2", "Buy more", "Ctrl+Shift+B", "Orders", "None"}}));
    QCOMPARE(g.column(1), (QStringList{"Buy more", "Buy now"}));

    // Delete asks first; only Yes deletes.
    Dialogs::clear();
    g.select("Buy now");
    // No keeps both rows; the question is a Yes/No warning quoting the name.
    Dialogs::answer_message(platform::No);
    g.list_button("btnDelete")->click();
    QCOMPARE(g.stored_keys().size(), 2);
    const auto asked = Dialogs::shown_of("message").last();
    QCOMPARE(asked.caption, QString("Confirm Delete"));
    QCOMPARE(
        asked.text,
        QString("Are you sure you want to delete \"Buy now\"?\n\nYou should read help first!"));
    QCOMPARE(asked.icon, MsgIcon::Warning);
    QCOMPARE(asked.buttons, platform::Yes | platform::No);
    // The same button again, this time answered Yes, removes only the selected row.
    Dialogs::answer_message(platform::Yes);
    g.list_button("btnDelete")->click();
    QCOMPARE(g.stored_keys(), (Rows{{"2", "Buy more", "Ctrl+Shift+B", "Orders", "None"}}));
    QCOMPARE(g.column(1), QStringList{"Buy more"});
}

void TestCustomKeys::escape_deletes_and_enter_creates() {
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.show(ListMode::CustomKeys);
    // The grid takes the focus so that the played keys go to the list window's key handling.
    g.grid()->setFocus();

    // Enter opens the editor, checked by object name, and Cancel stores nothing; exactly one modal
    // window is recorded.
    Dialogs::answer_modal([](QDialog* editor) {
        QCOMPARE(editor->objectName(), QString("frmKeyedit"));
        control<QPushButton>(editor, "btnCancel")->click();
    });
    play(&g.list, "+Enter -Enter");
    QCOMPARE(Dialogs::shown_of("modal").size(), 1);
    QCOMPARE(g.stored_keys().size(), 1);

    Dialogs::answer_message(platform::No);
    // Escape asks the delete question; No keeps the row and the list window stays open.
    play(&g.list, "+Escape -Escape");
    QCOMPARE(g.messages(), QStringList{"Confirm Delete"});
    QCOMPARE(g.stored_keys().size(), 1);
    QVERIFY(g.list.isVisible());

    // Deleting the only question leaves the empty list.
    Dialogs::answer_message(platform::Yes);
    // Yes deletes the last row, and the list falls back to the single blank row with Modify and
    // Delete disabled.
    play(&g.list, "+Escape -Escape");
    QVERIFY(g.stored_keys().isEmpty());
    QCOMPARE(g.column(0), QStringList{""});
    QVERIFY(!g.list_button("btnModify")->isEnabled());
    QVERIFY(!g.list_button("btnDelete")->isEnabled());
}

void TestCustomKeys::incomplete_entries_are_refused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("focused");
    // Each missing item adds one line. In every row but "nothing" the name and category lines end
    // in a newline and the subcategory line does not, and all three together are joined without a
    // trailing one.
    const QString head = "The following were not completed properly:\n";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << head + "A question name must be specified\nA category must be "
                                       "specified\nA subcategory must be specified"
                             << "txtDisplay";
    // A name of spaces counts as missing.
    QTest::newRow("name of spaces") << "   "
                                    << "Orders"
                                    << "Buy" << head + "A question name must be specified\n"
                                    << "txtDisplay";
    QTest::newRow("no category") << "Sell"
                                 << ""
                                 << "Buy" << head + "A category must be specified\n"
                                 << "cmbCategory";
    QTest::newRow("no subcategory") << "Sell"
                                    << "Orders"
                                    << "" << head + "A subcategory must be specified"
                                    << "cmbType";
}

// The stored key supplies the "Orders" and "Buy" entries the rows pick.
void TestCustomKeys::incomplete_entries_are_refused() {
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(QString, type);
    QFETCH(QString, report);
    QFETCH(QString, focused);
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.show(ListMode::CustomKeys);
    from_list(g.list_button("btnNew"), [&](Editor& e) {
        e.name()->setText(name);
        e.press("+Ctrl +S -S -Ctrl");
        if (!category.isEmpty())
            e.pick(e.category(), category);
        if (!type.isEmpty())
            e.pick(e.type(), type);
        e.save();
        // A refused save keeps the editor open, with the focus on the first field reported.
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.window->focusWidget()->objectName(), focused);
    });
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Please Correct Entries"));
    QCOMPARE(shown[0].icon, MsgIcon::Error);
    QCOMPARE(shown[0].text, report);
    // One error box with the whole report, and the one stored row is unchanged.
    QCOMPARE(g.stored_keys().size(), 1);
}

void TestCustomKeys::no_combination_question() {
    Group g;
    // A stored "none" provides a row that reads as having no combination, and also the category
    // and subcategory entries.
    g.add_key("Quote", "none", "Quotes", "Level 2");
    g.show(ListMode::CustomKeys);
    from_list(g.list_button("btnNew"), [](Editor& e) {
        e.name()->setText("Sell");
        e.pick(e.category(), "Quotes");
        e.pick(e.type(), "Level 2");
        // Saving without a combination asks with a warning; No keeps the editor open, with the
        // button still reading "Click to Choose".
        Dialogs::answer_message(platform::No);
        e.save();
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.keys()->text(), QString("Click to Choose"));
        // Yes saves the row with "None" as its combination.
        Dialogs::answer_message(platform::Yes);
        e.save();
        QVERIFY(!e.window->isVisible());
    });
    QCOMPARE(g.messages(),
             (QStringList{"No Key Combination Selected", "No Key Combination Selected"}));
    QCOMPARE(Dialogs::shown_of("message")[0].icon, MsgIcon::Warning);
    QCOMPARE(g.stored_keys().last(), (QStringList{"2", "Sell", "None", "Quotes", "Level 2"}));

    // A stored "none" reads as no combination and is saved as "None".
    Dialogs::clear();
    // Opening the lower-case "none" shows no combination, and saving it asks the same question and
    // rewrites it as "None".
    g.select("Quote");
    from_list(g.list_button("btnModify"), [](Editor& e) {
        QCOMPARE(e.keys()->text(), QString("Click to Choose"));
        Dialogs::answer_message(platform::Yes);
        e.save();
    });
    QCOMPARE(g.messages(), QStringList{"No Key Combination Selected"});
    QCOMPARE(g.stored_keys().first(), (QStringList{"1", "Quote", "None", "Quotes", "Level 2"}));
}

void TestCustomKeys::modifiers_alone_are_no_combination_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("caption");
    // Modifiers show on the button as they are held, but they are not a combination.
    QTest::newRow("Ctrl alone") << "+Ctrl -Ctrl"
                                << "Ctrl";
    // A key with no name leaves the caption empty.
    QTest::newRow("three modifiers") << "+Ctrl +Alt +Shift -Shift -Alt -Ctrl"
                                     << "Ctrl+Alt+Shift";
    QTest::newRow("a key without a name") << "+Unnamed -Unnamed"
                                          << "";
}

// Neither can be asked in a test: saving asks as for no combination at all.
void TestCustomKeys::modifiers_alone_are_no_combination() {
    QFETCH(QString, keys);
    QFETCH(QString, caption);
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    const Rows before = g.stored_keys();
    g.show(ListMode::CustomKeys);
    // Whatever the caption shows, saving asks as if nothing had been pressed.
    from_list(g.list_button("btnNew"), [&](Editor& e) {
        e.name()->setText("Half");
        e.press(keys);
        QCOMPARE(e.keys()->text(), caption);
        e.pick(e.category(), "Orders");
        e.pick(e.type(), "Buy");
        Dialogs::answer_message(platform::No);
        e.save();
        QVERIFY(e.window->isVisible());
        QCOMPARE(g.stored_keys(), before);
        // After No the focus goes to the combination button, ready for another try.
        QCOMPARE(e.window->focusWidget(), e.keys());
        Dialogs::answer_message(platform::Yes);
        e.save();
        QVERIFY(!e.window->isVisible());
    });
    QCOMPARE(g.messages(),
             (QStringList{"No Key Combination Selected", "No Key Combination Selected"}));
    // Stored as "None", not as the modifier caption shown on the button.
    QCOMPARE(g.stored_keys().last(), (QStringList{"2", "Half", "None", "Orders", "Buy"}));
}

void TestCustomKeys::focus_and_enter_data() {
    QTest::addColumn<QString>("focus"); // where Enter is pressed
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("combination"); // the caption afterwards
    // Save runs when Enter is pressed in the name field or in a drop-down list, as well as on Save
    // itself.
    QTest::newRow("Enter in the name presses Save") << "txtDisplay" << true << false << "Ctrl+Q";
    QTest::newRow("Enter in a list presses Save") << "cmbType" << true << false << "Ctrl+Q";
    QTest::newRow("Enter on Save") << "btnSave" << true << false << "Ctrl+Q";
    // Enter on Cancel closes without storing. Enter on Clear keeps the editor open and resets the
    // caption.
    QTest::newRow("Enter on Cancel") << "btnCancel" << false << false << "Ctrl+Q";
    QTest::newRow("Enter on Clear") << "btnClear" << false << true << "Click to Choose";
}

// The editor opens on its name field however it was left, and Enter presses the focused
// button, else Save.
void TestCustomKeys::focus_and_enter() {
    QFETCH(QString, focus);
    QFETCH(bool, saved);
    QFETCH(bool, open);
    QFETCH(QString, combination);
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.show(ListMode::CustomKeys);
    // Leaves the focus on the subcategory list and cancels, to show that the next editor still
    // opens on the name field.
    from_list(g.list_button("btnNew"), [](Editor& e) {
        QCOMPARE(e.window->focusWidget(), e.name());
        e.type()->setFocus();
        e.button("btnCancel")->click();
    });
    from_list(g.list_button("btnModify"), [&](Editor& e) {
        QCOMPARE(e.window->focusWidget(), e.name());
        // End and then typing appends, turning "Buy" into "Buy now".
        QTest::keyClick(e.name(), Qt::Key_End);
        QTest::keyClicks(e.name(), " now");
        e.press("+Ctrl +Q -Q -Ctrl");
        control<QWidget>(e.window, qPrintable(focus))->setFocus();
        // Answers the rename question only if Save is reached. An unused answer stays queued until
        // the next Group clears Dialogs.
        Dialogs::answer_message(platform::Yes); // rename
        play(e.window, "+Enter -Enter");
        QCOMPARE(e.window->isVisible(), open);
        QCOMPARE(e.keys()->text(), combination);
    });
    // A saved rename updates the row in place, so there is still a single row.
    QCOMPARE(g.stored_keys().first().at(1), QString(saved ? "Buy now" : "Buy"));
    QCOMPARE(g.stored_keys().size(), 1);
}

void TestCustomKeys::duplicate_names_are_refused_data() {
    QTest::addColumn<QString>("modify"); // the key opened, empty for a new one
    QTest::addColumn<QString>("name");
    QTest::newRow("new, same name") << ""
                                    << "Buy";
    // Names are compared ignoring case: "bUY" matches "Buy".
    QTest::newRow("new, other case") << ""
                                     << "bUY";
    QTest::newRow("renamed to another key") << "Sell"
                                            << "Buy";
    // Changing only the case of its own name is refused as well.
    QTest::newRow("case of its own name changed") << "Buy"
                                                  << "BUY";
    // Case folding reaches Cyrillic letters too, while the apostrophe and the equals sign must
    // match as written.
    QTest::newRow("new, other case in another script") << ""
                                                       << "BOB'S =BUY КУПИТЬ";
    // Full folding makes "STRASSE" match "Straße".
    QTest::newRow("new, folded to the same letters") << ""
                                                     << "STRASSE";
}

void TestCustomKeys::duplicate_names_are_refused() {
    QFETCH(QString, modify);
    QFETCH(QString, name);
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.add_key("Sell", "Ctrl+S", "Orders", "Sell");
    g.add_key("Bob's =buy Купить", "Ctrl+K", "Orders", "Buy");
    g.add_key("Straße", "Ctrl+T", "Orders", "Buy");
    const Rows before = g.stored_keys();
    g.show(ListMode::CustomKeys);
    if (!modify.isEmpty())
        g.select(modify);
    from_list(g.list_button(modify.isEmpty() ? "btnNew" : "btnModify"), [&](Editor& e) {
        e.name()->setText(name);
        e.press("+Ctrl +X -X -Ctrl");
        e.pick(e.category(), "Orders");
        e.pick(e.type(), "Buy");
        // Puts the focus on Save first, where a real click leaves it, so the check below proves
        // the refusal moved it.
        e.button("btnSave")->setFocus(); // as a click leaves it
        e.save();
        QVERIFY(e.window->isVisible());
        // The field at fault takes the focus, its text ready to be typed over.
        QCOMPARE(e.window->focusWidget(), e.name());
        QCOMPARE(e.name()->selectedText(), name);
    });
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Error"));
    QCOMPARE(shown[0].text, QString("Sorry, there is a question with that name already "
                                    "defined.\nPlease enter a different name."));
    // A refused name stores nothing.
    QCOMPARE(g.stored_keys(), before);
}

void TestCustomKeys::new_category_entries() {
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.add_key("Sell", "Ctrl+S", "Stops", "Sell");
    g.show(ListMode::CustomKeys);
    from_list(g.list_button("btnNew"), [](Editor& e) {
        // Existing categories are listed in order, with "None" first.
        const QStringList entries{"None", "Orders", "Stops"};
        auto items = [&e] {
            QStringList l;
            for (int i = 0; i < e.category()->count(); ++i)
                l << e.category()->itemText(i);
            return l;
        };
        QCOMPARE(items(), entries);
        // An entry that matches an existing one ignoring case selects it, "Orders", and adds
        // nothing.
        e.new_entry("btnCategory", "ORDERS");
        QCOMPARE(items(), entries);
        QCOMPARE(e.category()->currentText(), QString("Orders"));
        // A blank entry is refused with a "New Category" box mentioning spaces, and the list is
        // unchanged.
        e.new_entry("btnCategory", "   ");
        QCOMPARE(items(), entries);
        // Leading spaces are trimmed and the entry is capitalized, so " pegs" becomes "Pegs",
        // placed in order and selected.
        e.new_entry("btnCategory", " pegs");
        QCOMPARE(items(), (QStringList{"None", "Orders", "Pegs", "Stops"}));
        QCOMPARE(e.category()->currentText(), QString("Pegs"));
        // A cancelled input box leaves the subcategory unselected.
        Dialogs::answer_input(std::nullopt);
        e.button("btnSubcategory")->click();
        QCOMPARE(e.type()->currentIndex(), -1);
    });
    const auto inputs = Dialogs::shown_of("input");
    QCOMPARE(inputs[0].caption, QString("New Category"));
    QCOMPARE(inputs[0].text, QString("Please enter the new category"));
    QCOMPARE(inputs.last().caption, QString("New Subcategory"));
    QCOMPARE(inputs.last().text, QString("Please enter the new subcategory"));
    // Only the blank entry produced a box; the existing "ORDERS" was accepted silently.
    QCOMPARE(g.messages(), QStringList{"New Category"}); // the spaces were refused
    QVERIFY(Dialogs::shown_of("message")[0].text.contains("spaces"));
}

void TestCustomKeys::texts_round_trip_exactly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    // Every category here starts with a capital or an uncased character, so the capitalizing of
    // new entries leaves it exactly as typed.
    QTest::newRow("quotes") << "Bob's \"best\" key"
                            << "O'Neil's";
    QTest::newRow("backslashes") << "C:\\orders\\buy"
                                 << "\\\\share";
    QTest::newRow("markup") << "<b>Buy</b> &amp; <i>hold</i>"
                            << "<script>x</script>";
    QTest::newRow("non-Latin") << "Купить сейчас"
                               << "日本株";
}

void TestCustomKeys::texts_round_trip_exactly() {
    QFETCH(QString, name);
    QFETCH(QString, category);
    Group g;
    g.show(ListMode::CustomKeys);
    from_list(g.list_button("btnNew"), [&](Editor& e) {
        e.name()->setText(name);
        e.press("+Ctrl +B -B -Ctrl");
        e.new_entry("btnCategory", category);
        // The appended "'s" puts an apostrophe into every subcategory.
        e.new_entry("btnSubcategory", category + "'s");
        e.save();
        QVERIFY(!e.window->isVisible());
    });
    // Stored and shown exactly as typed: quotes, backslashes, markup and non-Latin text unchanged.
    const QStringList row{"1", name, "Ctrl+B", category, category + "'s"};
    QCOMPARE(g.stored_keys(), Rows{row});
    // Reads the name from the grid row itself, not only the cell text.
    QCOMPARE(authoring::question_row(*g.grid(), 0).name, name);
    QCOMPARE(g.column(3), QStringList{category});
    // Reopening and saving without edits must write back identical text and ask nothing, since the
    // name is unchanged.
    from_list(g.list_button("btnModify"), [&](Editor& e) {
        QCOMPARE(e.name()->text(), name);
        QCOMPARE(e.category()->currentText(), category);
        QCOMPARE(e.type()->currentText(), category + "'s");
        e.save();
    });
    QCOMPARE(g.stored_keys(), Rows{row});
}

void TestCustomKeys::untrainable_combination_warns_before_saving_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("combination");
    QTest::addColumn<bool>("warned");
    // A combination that the recorder reports as untrainable on this machine.
    QTest::newRow("console switch") << "+Ctrl +Alt +F2 -F2 -Alt -Ctrl"
                                    << "Ctrl+Alt+F2" << true;
    // Only the release of K arrives, as when the desktop takes the press, yet the button still
    // reads "Ctrl+K".
    QTest::newRow("press taken by the desktop") << "+Ctrl -K -Ctrl"
                                                << "Ctrl+K" << true;
    QTest::newRow("ordinary") << "+Ctrl +Alt +F -F -Alt -Ctrl"
                              << "Ctrl+Alt+F" << false;
}

void TestCustomKeys::untrainable_combination_warns_before_saving() {
    QFETCH(QString, keys);
    QFETCH(QString, combination);
    QFETCH(bool, warned);
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.show(ListMode::CustomKeys);
    from_list(g.list_button("btnNew"), [&](Editor& e) {
        e.name()->setText("Switch");
        e.press(keys);
        e.pick(e.category(), "Orders");
        e.pick(e.type(), "Buy");
        // The warning comes before anything is stored: No keeps the editor open, and Yes lets the
        // second save through.
        if (warned) {
            Dialogs::answer_message(platform::No);
            e.save();
            QVERIFY(e.window->isVisible());
            Dialogs::answer_message(platform::Yes);
        }
        e.save();
        QVERIFY(!e.window->isVisible());
    });
    QCOMPARE(g.messages().size(), warned ? 2 : 0);
    if (warned)
        QVERIFY(
            Dialogs::shown_of("message")[0].text.contains("cannot be trained on this computer"));
    // Whether warned or not, the combination is stored as shown.
    QCOMPARE(g.stored_keys().last().at(2), combination);
}

void TestCustomKeys::failed_save_keeps_the_editor_open() {
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.show(ListMode::CustomKeys);
    from_list(g.list_button("btnModify"), [&](Editor& e) {
        e.press("+Ctrl +N -N -Ctrl");
        // The table is dropped while the editor is open, so the save that follows fails.
        QSqlQuery(g.connection.database()).exec("DROP TABLE tblKeys");
        e.save();
        // The failed save leaves the editor open with everything entered still in place.
        QVERIFY(e.window->isVisible());
        QCOMPARE(e.keys()->text(), QString("Ctrl+N"));
        QCOMPARE(e.name()->text(), QString("Buy"));
    });
    // The list then finds no table either.
    QCOMPARE(g.messages().first(), QString("Critical Error"));
}

// The count covers only the rows of the mode shown: two keys, then three, then one scenario.
void TestCustomKeys::question_count_is_announced() {
    Group g;
    g.add_key("Buy", "Ctrl+B", "Orders", "Buy");
    g.add_key("Sell", "Ctrl+S", "Orders", "Sell");
    g.add_scenario("Gap", "M", "Equity", "Open");
    QSignalSpy count(&g.list, &QuestionListWindow::questionsChanged);
    g.show(ListMode::CustomKeys);
    QCOMPARE(count.last().at(0).toInt(), 2);
    from_list(g.list_button("btnNew"), [](Editor& e) {
        e.name()->setText("Cancel");
        // Escape pressed in the capture window is taken as the combination, and Save stores the
        // row without any question, raising the count.
        e.press("+Escape -Escape");
        e.pick(e.category(), "Orders");
        e.pick(e.type(), "Buy");
        e.save();
    });
    QCOMPARE(count.last().at(0).toInt(), 3);
    g.list.close();
    g.show(ListMode::Scenarios);
    QCOMPARE(count.last().at(0).toInt(), 1);
}

// QTEST_MAIN creates the QApplication that widgets need and runs every private slot. The moc
// include supplies the meta-object code for the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(TestCustomKeys)
#include "tst_custom_keys.moc"
