// Custom keys from and to CSV: the reading of spreadsheets' files, the combination check,
// the preview, and the question list's CSV menu driven as a user would.

#include "authoring/KeyCsv.h"
#include "authoring/KeyCsvDialog.h"
#include "support/EditorGroup.h"
#include "support/FileTree.h"
#include "support/GridCells.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QStandardItemModel>

using namespace test_support;
using authoring::CsvStatus;

namespace {

// Tests the key CSV code: reading CSV bytes into records with their starting lines, checking typed
// key combinations, sorting imported rows against the group's keys as new, same, changed or
// refused, turning rows into SQL statements, and writing keys as CSV. Pure functions are tested on
// QTest data tables. The menu tests open a group through ShellFixture, queue answers for the file
// and modal dialogs before triggering a menu action, and then read tblKeys directly. The two rows
// below are the group's keys in the preview tests, and the first one's id, 1, is what an update
// statement targets.
const QList<authoring::QuestionRow> existing{
    {"1", "Buy at bid", "Ctrl+B", "Orders", "Entry"},
    {"2", "Cancel all", "Ctrl+Shift+F12", "Orders", "Cancel"},
};

// Each key of the open group as "name|keys|category|type", in name order.
QStringList desk_keys(ShellFixture& f) {
    QStringList rows;
    // Reads the stored rows straight from the database, so the menu tests check what was written
    // rather than what the grid shows; ordering by name makes the list comparable to the expected
    // lists.
    QSqlQuery q(f.session().ADOConnection1.database());
    q.exec("SELECT displayname, keys, category, type FROM tblKeys ORDER BY displayname");
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()}
                    .join('|');
    return rows;
}

QWidget* open_custom_keys(ShellFixture& f) {
    // Opens the custom keys list through its menu action and returns the window named frmKeys; the
    // import test checks that it is visible before using it.
    trigger(f, "Key2");
    return f.window("frmKeys");
}

QAction* csv_item(QWidget* list, const char* name) {
    // findChild returns null when no action has this name; callers trigger the result directly.
    return list->findChild<QAction*>(name);
}

} // namespace

// Every slot ending in _data fills a table, and QTest runs the slot with the same name without
// that suffix once for each of its rows.
class TestKeyCsv : public QObject {
    Q_OBJECT
private slots:
    void import_is_offered_only_when_it_writes_data();
    void import_is_offered_only_when_it_writes();
    void combinations_data();
    void combinations();
    void reading_data();
    void reading();
    void preview_rows_data();
    void preview_rows();
    void export_reads_back_as_written();
    void import_through_the_menu_data();
    void import_through_the_menu();
    void export_through_the_menu();
};

void TestKeyCsv::combinations_data() {
    QTest::addColumn<QString>("text");
    // The reason column is only a fragment that must appear in the refusal message, not the whole
    // message.
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QString>("reason");
    QTest::newRow("letter") << "ctrl+b"
                            << "Ctrl+B"
                            << "";
    // Modifiers are accepted only once each, in the order Ctrl, Alt, Shift, and before any key;
    // the refused rows below break each of these rules in turn.
    QTest::newRow("all modifiers") << "Ctrl+Alt+Shift+F9"
                                   << "Ctrl+Alt+Shift+F9"
                                   << "";
    QTest::newRow("spaces and case") << " alt + pageup "
                                     << "Alt+Pageup"
                                     << "";
    QTest::newRow("name with a space") << "Shift+windows MENU"
                                       << "Shift+Windows menu"
                                       << "";
    QTest::newRow("punctuation") << "Ctrl+="
                                 << "Ctrl+="
                                 << "";
    QTest::newRow("comma key") << "Alt+,"
                               << "Alt+,"
                               << "";
    QTest::newRow("sequence") << "Ctrl+K+C"
                              << "Ctrl+K+C"
                              << "";
    QTest::newRow("keypad") << "#5"
                            << "#5"
                            << "";
    QTest::newRow("no combination") << "none"
                                    << "None"
                                    << "";
    QTest::newRow("modifiers out of order") << "Shift+Ctrl+A"
                                            << ""
                                            << "in that order";
    QTest::newRow("modifier twice") << "Ctrl+Ctrl+A"
                                    << ""
                                    << "each once";
    QTest::newRow("modifier after a key") << "A+Ctrl"
                                          << ""
                                          << "come first";
    QTest::newRow("modifiers only") << "Ctrl+Alt"
                                    << ""
                                    << "modifiers only";
    // Splitting on '+' leaves an empty part here, whereas "Alt+," is accepted because the comma is
    // a key name of its own.
    QTest::newRow("plus sign") << "Ctrl++"
                               << ""
                               << "empty part";
    QTest::newRow("unknown key") << "Ctrl+Banana"
                                 << ""
                                 << "\"Banana\" is not a key name";
    QTest::newRow("other program's spelling") << "Control+A"
                                              << ""
                                              << "not a key name";
    QTest::newRow("empty") << ""
                           << ""
                           << "no combination";
}

void TestKeyCsv::combinations() {
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, reason);
    QString why;
    // A refusal yields no value, so value_or turns it into the empty string that the table uses
    // for refused combinations.
    const std::optional<QString> checked = authoring::checked_combination(text, &why);
    QCOMPARE(checked.value_or(QString()), stored);
    if (!reason.isEmpty())
        QVERIFY2(why.contains(reason), qPrintable(why));
}

void TestKeyCsv::reading_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("records");
    // The line on which each record starts; a quoted line break makes a record span two lines, and
    // skipped empty lines still count.
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QString>("error");
    QTest::newRow("plain, CRLF") << QByteArray("a,b\r\nc,d\r\n")
                                 << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2}
                                 << "";
    // The BOM is dropped and semicolons act as separators for this input, so the comma inside
    // "Buy, then sell" stays within its field.
    QTest::newRow("BOM and semicolons")
        << QByteArray("\xEF\xBB\xBFName;Combination\nBuy, then sell;Ctrl+B\n")
        << QList<QStringList>{{"Name", "Combination"}, {"Buy, then sell", "Ctrl+B"}}
        << QList<int>{1, 2} << "";
    QTest::newRow("quotes, separators and line breaks inside")
        << QByteArray("x,y\n\"say \"\"hi\"\", ok\",\"two\nlines\"\nlast,\"\"\n")
        << QList<QStringList>{{"x", "y"}, {"say \"hi\", ok", "two\nlines"}, {"last", ""}}
        << QList<int>{1, 2, 4} << "";
    QTest::newRow("empty lines skipped, no final line break")
        << QByteArray("a,b\n\nc,d") << QList<QStringList>{{"a", "b"}, {"c", "d"}}
        << QList<int>{1, 3} << "";
    QTest::newRow("non-Latin") << QByteArray("Продать,Ctrl+S\n")
                               << QList<QStringList>{{"Продать", "Ctrl+S"}} << QList<int>{1} << "";
    // On error no records are returned, and the message names the line where the unclosed quote
    // began.
    QTest::newRow("open quote") << QByteArray("a,b\n\"c,d\n") << QList<QStringList>{}
                                << QList<int>{} << "line 2: a quoted field is not closed";
    QTest::newRow("not UTF-8") << QByteArray("Name,K\xE4se\n") << QList<QStringList>{}
                               << QList<int>{} << "the file is not UTF-8 text";
}

void TestKeyCsv::reading() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, records);
    QFETCH(QList<int>, lines);
    QFETCH(QString, error);
    const authoring::CsvText csv = authoring::read_csv(bytes);
    QCOMPARE(csv.error, error);
    QList<QStringList> fields;
    QList<int> starts;
    for (const authoring::CsvRecord& r : csv.records) {
        fields << r.fields;
        starts << r.line;
    }
    QCOMPARE(fields, records);
    QCOMPARE(starts, lines);
}

void TestKeyCsv::preview_rows_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    // The row that the preview keeps, with the combination in stored form when accepted ("alt+s"
    // becomes "Alt+S") but as written when refused.
    QTest::addColumn<QString>("stored");
    QTest::newRow("new") << QByteArray("Sell at ask,alt+s,Orders,Entry") << "new"
                         << ""
                         << "Sell at ask|Alt+S|Orders|Entry";
    QTest::newRow("same") << QByteArray("Buy at bid,Ctrl+B,Orders,Entry") << "same"
                          << ""
                          << "Buy at bid|Ctrl+B|Orders|Entry";
    QTest::newRow("changed combination")
        << QByteArray("buy at BID,Ctrl+Alt+B,Orders,Entry") << "changed"
        << ""
        << "buy at BID|Ctrl+Alt+B|Orders|Entry";
    QTest::newRow("combination no user can press")
        << QByteArray("Panic,Ctrl+Hyper+P,Orders,Entry") << "refused"
        << "\"Hyper\" is not a key name"
        << "Panic|Ctrl+Hyper+P|Orders|Entry";
    QTest::newRow("missing category") << QByteArray("Panic,Ctrl+P,,Entry") << "refused"
                                      << "A category must be specified"
                                      << "Panic|Ctrl+P||Entry";
    // A missing trailing field is kept as an empty subcategory, and the reason gives the count
    // found against the count expected.
    QTest::newRow("too few fields") << QByteArray("Panic,Ctrl+P,Orders") << "refused"
                                    << "3 fields instead of 4"
                                    << "Panic|Ctrl+P|Orders|";
}

void TestKeyCsv::preview_rows() {
    QFETCH(QByteArray, row);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(QString, stored);
    const QByteArray file = "Name,Combination,Category,Subcategory\n\n" + row + '\n' + row + '\n';
    const authoring::CsvPreview preview = authoring::preview_key_csv(file, existing);
    QCOMPARE(preview.error, "");
    QCOMPARE(preview.rows.size(), 2);
    const authoring::CsvPreviewRow& first = preview.rows[0];
    QCOMPARE(first.line, 3);
    QCOMPARE(authoring::csv_status_text(first.status), status);
    QVERIFY2(first.reason.contains(reason), qPrintable(first.reason));
    QCOMPARE(
        QStringList({first.row.name, first.row.keys, first.row.category, first.row.type}).join('|'),
        stored);
    // The same name again in the file is never imported twice.
    QCOMPARE(preview.rows[1].status, CsvStatus::Refused);
    if (first.status != CsvStatus::Refused)
        QCOMPARE(preview.rows[1].reason, "the name is on line 3 already");
    // Only new rows, and changed rows when replacing, become statements.
    const int writes = first.status == CsvStatus::New ? 1 : 0;
    const int updates = first.status == CsvStatus::Changed ? 1 : 0;
    QCOMPARE(authoring::key_import_statements(preview.rows, false).size(), writes);
    const QStringList replacing = authoring::key_import_statements(preview.rows, true);
    QCOMPARE(replacing.size(), writes + updates);
    if (updates)
        QVERIFY(replacing.constFirst().endsWith("WHERE key=1"));
}

void TestKeyCsv::export_reads_back_as_written() {
    // Each field tests an export hazard: a comma, quotes, a semicolon, a line break, a leading
    // '=', '-' or '@', padding and non-Latin text.
    const QList<authoring::QuestionRow> rows{
        {"", "Buy, \"fast\"", "Ctrl+B", "Orders; desk", "Entry"},
        {"", "=SUM(A1)", "Ctrl+=", "Формулы", "-x"},
        {"", "  padded  ", "None", "Two\nlines", "@home"},
        {"", "Ölpreis 買い", "Alt+Shift+#5", "Orders", "Entry"},
    };
    const QByteArray csv = authoring::key_csv(rows);
    QVERIFY(csv.startsWith("Name,Combination,Category,Subcategory\r\n"));
    // A field that starts with '=' is quoted even though it contains no separator or quote.
    QVERIFY(csv.contains("\"=SUM(A1)\""));
    const authoring::CsvText read = authoring::read_csv(csv);
    // The header adds one record, and fields read back exactly, padding included.
    QCOMPARE(read.records.size(), rows.size() + 1);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(read.records[i + 1].fields,
                 QStringList({rows[i].name, rows[i].keys, rows[i].category, rows[i].type}));
    // Imported into a group that has none of them: every row is new and stored as written,
    // save the padding import trims.
    const authoring::CsvPreview preview = authoring::preview_key_csv(csv, {});
    QCOMPARE(preview.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(preview.rows[i].status, CsvStatus::New);
        // Combinations come back unchanged because they were written in stored form.
        QCOMPARE(preview.rows[i].row.keys, rows[i].keys);
        QCOMPARE(preview.rows[i].row.name, rows[i].name.trimmed());
    }
}

void TestKeyCsv::import_through_the_menu_data() {
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("accept");
    // The keys expected in tblKeys afterwards; the refused "Panic" row never reaches the table,
    // and the new row's "alt+shift+f9" is stored as "Alt+Shift+F9".
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("skip the changed")
        << false << true
        << QStringList{"Buy at bid|Ctrl+B|Orders|Entry", "Продать всё|Alt+Shift+F9|Выход|Все"};
    QTest::newRow("replace the changed")
        << true << true
        << QStringList{"Buy at bid|Ctrl+Alt+B|Orders|Entry", "Продать всё|Alt+Shift+F9|Выход|Все"};
    QTest::newRow("cancelled") << true << false << QStringList{"Buy at bid|Ctrl+B|Orders|Entry"};
}

void TestKeyCsv::import_through_the_menu() {
    QFETCH(bool, replace);
    QFETCH(bool, accept);
    QFETCH(QStringList, keys);
    ShellFixture f;
    QVERIFY(open_desk(f, {{"Buy at bid", "Ctrl+B", "Orders", "Entry"}}));
    const QString file = f.program_folder + "../keys.csv";
    // The input has a BOM, semicolons and CRLF line ends, with one changed, one new and one
    // refused row.
    touch(file, "\xEF\xBB\xBFName;Combination;Category;Subcategory\r\n"
                "Buy at bid;Ctrl+Alt+B;Orders;Entry\r\n"
                "Продать всё;alt+shift+f9;Выход;Все\r\n"
                "Panic;Ctrl+Hyper;Orders;Entry\r\n");
    QWidget* list = open_custom_keys(f);
    QVERIFY(list && list->isVisible());
    QVERIFY(list->findChild<QPushButton*>("btnCsv")->isVisible());
    QStringList shown;
    // Both answers are queued before the trigger, because the file dialog and the preview dialog
    // open inside it; the callback reads the preview grid, sets the checkbox and closes the
    // dialog.
    platform::Dialogs::answer_file(file);
    platform::Dialogs::answer_modal([&](QDialog* dialog) {
        const auto* model = dialog->findChild<QTableView*>("grdPreview")->model();
        // Column 0 holds the CSV line and column 1 the status text.
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 0).data().toString() + ' ' +
                         model->index(r, 1).data().toString();
        dialog->findChild<QCheckBox*>("chkReplace")->setChecked(replace);
        click(dialog, accept ? "btnImport" : "btnCancel");
    });
    csv_item(list, "mnuCsvImport")->trigger();
    QCOMPARE(shown, QStringList({"2 changed", "3 new", "4 refused"}));
    QCOMPARE(desk_keys(f), keys);
    // The list shows what was stored.
    QCOMPARE(test_support::row_count(list->findChild<QTableView*>("grdCustom")), keys.size());
}

void TestKeyCsv::export_through_the_menu() {
    ShellFixture f;
    QVERIFY(open_desk(f, {{"Buy, \"fast\"", "Ctrl+B", "Orders", "Entry"},
                          {"Продать всё", "Alt+Shift+F9", "Выход", "Все"}}));
    QWidget* list = open_custom_keys(f);
    const QString file = f.program_folder + "../out.csv";
    platform::Dialogs::answer_file(file);
    csv_item(list, "mnuCsvExport")->trigger();
    // Checks the suggested file name of the save dialog; the message shows the actual name on
    // failure.
    QVERIFY2(
        platform::Dialogs::shown_of("save").constFirst().text.endsWith("/Desk custom keys.csv"),
        qPrintable(platform::Dialogs::shown_of("save").constFirst().text));
    // An exact byte comparison: no BOM, CRLF line ends, a field with a comma and quotes is quoted
    // with its quotes doubled, and the Cyrillic row is written unquoted.
    QCOMPARE(file_content(file), QByteArray("Name,Combination,Category,Subcategory\r\n"
                                            "\"Buy, \"\"fast\"\"\",Ctrl+B,Orders,Entry\r\n"
                                            "Продать всё,Alt+Shift+F9,Выход,Все\r\n"));
    // A successful export shows no message.
    QVERIFY(platform::Dialogs::shown_of("message").isEmpty());
}

void TestKeyCsv::import_is_offered_only_when_it_writes_data() {
    QTest::addColumn<QList<int>>("statuses");
    // Whether Import is enabled before the replace box is ticked, and whether it is enabled after.
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("replacing");
    const int same = int(CsvStatus::Same), changed = int(CsvStatus::Changed),
              added = int(CsvStatus::New), refused = int(CsvStatus::Refused);
    // Same and refused rows never write, so Import stays disabled even with replacing.
    QTest::newRow("all the same or refused") << QList<int>{same, refused} << false << false;
    QTest::newRow("changed only") << QList<int>{same, changed} << false << true;
    QTest::newRow("something new") << QList<int>{added, refused} << true << true;
}

void TestKeyCsv::import_is_offered_only_when_it_writes() {
    QFETCH(QList<int>, statuses);
    QFETCH(bool, plain);
    QFETCH(bool, replacing);
    QList<authoring::CsvPreviewRow> rows;
    for (int i = 0; i < statuses.size(); ++i)
        rows << authoring::CsvPreviewRow{i + 2, {}, CsvStatus(statuses[i]), {}};
    KeyCsvDialog dialog(rows);
    auto* import = dialog.findChild<QPushButton*>("btnImport");
    QCOMPARE(import->isEnabled(), plain);
    auto* replace = dialog.findChild<QCheckBox*>("chkReplace");
    // The box is clicked only when it is enabled, so the second check covers the dialog's state
    // either way.
    if (replace->isEnabled())
        replace->click();
    QCOMPARE(import->isEnabled(), replacing);
}

QTEST_MAIN(TestKeyCsv)
#include "tst_key_csv.moc"
