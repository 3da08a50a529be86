/*
 * Drives the main window through damaged, locked, missing, oddly named and oversized group files,
 * and checks that each trouble is reported with the expected caption and wording. It also checks
 * that the program then keeps, or falls back to, a usable group. Each test builds a fresh
 * ShellFixture, may change files or arm a FileFaults seam before build() or a group switch, and
 * queues scripted answers with Dialogs. It then inspects the recorded boxes, the settings values
 * and the folder contents. The cleanup slot disarms the fault seam after every test function, so a
 * fault armed by one test cannot reach the next.
 */
#include "support/ShellFixture.h"
#include "support/TestList.h"

#include "platform/FileFaults.h"
#include "support/Controls.h"
#include "support/CutShortChange.h"
#include "support/ReadOnlyFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextBrowser>
#include <cerrno>
#include <memory>
#include <sys/stat.h>

using namespace test_support;
using platform::Dialogs;
using platform::FileFaults;
using platform::FileOp;

namespace {
// Runs statements on a group's database as another program (or another Brevik) would.
void change_database(const QString& file, const QStringList& statements) {
    {
        // A separate named connection keeps these statements apart from any connection the program
        // under test holds, like a second program opening the same file.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "elsewhere");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            QVERIFY2(q.exec(s), qPrintable(s));
        db.close();
    }
    // removeDatabase runs only after db and q have left the inner scope. Qt keeps the connection,
    // with a warning, while a QSqlDatabase handle for it is still alive.
    QSqlDatabase::removeDatabase("elsewhere");
}

// Creates or truncates the file. The content is flushed when f closes at the end of the function.
void write_file(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QStringList grid_names(ShellFixture& f) {
    return test_names(f.main());
}

QPushButton* main_button(ShellFixture& f, const char* name) {
    return f.control<QPushButton>("Form1", name);
}

// Opens the group as the program does, "General" at start and any other by switching to
// it after a sound start, with the messages of that alone recorded. False when the start
// failed.
bool open_as_the_program_does(ShellFixture& f, const QString& group) {
    // Clearing comes before build(), so the recorded boxes include any shown at start as well as
    // any shown by the switch. The result is false only when build() fails; a refused switch is
    // seen by callers through values().current_group.
    Dialogs::clear();
    if (!f.build())
        return false;
    if (group != "General")
        f.switch_to(group);
    return true;
}

QStringList entries(const QString& folder) {
    // Hidden entries are included, so a journal file lying beside a database counts when two
    // snapshots are compared.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

class TestGroupTroubles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls cleanup after each test function and after each data row, including failed
    // ones.
    void cleanup() { FileFaults::disarm(); }
    void group_changes_are_announced_data();
    void group_changes_are_announced();
    void missing_program_files_are_restored_and_told_once();
    void unreadable_group_is_not_called_corrupt();
    void read_only_group_is_not_called_corrupt_data();
    void read_only_group_is_not_called_corrupt();
    void pipes_in_a_group_folder_never_block_data();
    void pipes_in_a_group_folder_never_block();
    void notice_too_long_to_lay_out_is_refused();
    void group_of_the_longest_name_goes_to_the_trash();
    void failed_trash_is_told_data();
    void failed_trash_is_told();
    void test_deleted_elsewhere_is_told_and_unlisted();
    void damaged_test_key_is_told_data();
    void damaged_test_key_is_told();
    void missing_test_table_data();
    void missing_test_table();
    void names_show_as_typed();
    void oversized_notice_is_refused_by_name();
    void failed_group_copy_says_why_data();
    void failed_group_copy_says_why();
};

void TestGroupTroubles::group_changes_are_announced_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("delete_it"); // by the menu, once it is open
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("shown"); // in the group list at the end
    // In the sound row, Desk opens. "Broken" holds only an images folder and no database, so it is
    // refused and General opens instead. In the "deleted" row, Desk opens and is then deleted
    // through the menu, which reopens General.
    QTest::newRow("sound") << "Desk" << false << QStringList() << QStringList{"Desk"} << "Desk";
    QTest::newRow("no database") << "Broken" << false << QStringList{"Broken"}
                                 << QStringList{"General"} << "General";
    QTest::newRow("deleted") << "Desk" << true << QStringList() << QStringList{"Desk", "General"}
                             << "General";
}

// The group list's pick reaches the group switcher, and the main window shows what the
// switcher announces.
void TestGroupTroubles::group_changes_are_announced() {
    QFETCH(QString, group);
    QFETCH(bool, delete_it);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, opened);
    QFETCH(QString, shown);
    ShellFixture f;
    f.add_group("Desk", "General");
    QDir().mkpath(f.program_folder + "Broken/images");
    QVERIFY(f.build());
    f.values().first_activation = false;
    f.main().show();
    // Each spy records the signal's first argument, the group name, in emission order. The lambda
    // below flattens the spies into lists to compare with the row.
    QSignalSpy refusals(&f.groups(), &shell::GroupSwitcher::groupRefused);
    QSignalSpy openings(&f.groups(), &shell::GroupSwitcher::groupOpened);
    Dialogs::clear();
    if (!refused.isEmpty())
        Dialogs::answer_message(platform::No); // keeps the broken group
    auto* list = f.control<QComboBox>("Form1", "cmbUse");
    pick(list, list->findText(group));
    if (delete_it) {
        // Ok answers the delete confirmation raised by the menu action.
        Dialogs::answer_message(platform::Ok);
        f.main().findChild<QAction*>("DeleteCategory1")->trigger();
    }
    const auto names = [](const QSignalSpy& spy) {
        QStringList list;
        for (const QList<QVariant>& args : spy)
            list << args[0].toString();
        return list;
    };
    QCOMPARE(names(refusals), refused);
    QCOMPARE(names(openings), opened);
    QCOMPARE(list->currentText(), shown);
    QCOMPARE(f.values().current_group, shown + '/');
    // The Delete action is enabled exactly when the shown group is not General. In the "deleted"
    // row, Desk must also be gone from the list.
    QCOMPARE(f.main().findChild<QAction*>("DeleteCategory1")->isEnabled(), shown != "General");
    QCOMPARE(list->findText("Desk") >= 0, !delete_it);
    // The session's database connection stays open after a refusal or a deletion.
    QVERIFY(f.session().ADOConnection1.is_open());
    QVERIFY(f.main().isVisible());
}

void TestGroupTroubles::missing_program_files_are_restored_and_told_once() {
    ShellFixture f;
    // Removes a shipped file, the whole Skins folder and General's database before start, so
    // build() has three things to restore.
    QVERIFY(QFile::remove(f.program_folder + "copyrt.rtf"));
    QVERIFY(QDir(f.program_folder + "Skins").removeRecursively());
    QVERIFY(QFile::remove(f.program_folder + "General/hotdrill.kbt"));
    QVERIFY(f.build());
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    // All restored paths arrive in one box, one per line, with a folder marked by a trailing
    // slash. The expected order is byte order: upper-case 'G' and 'S' before lower-case 'c'.
    QCOMPARE(shown[0].text,
             QString("These files of the program were missing and have been restored from its "
                     "original copy:\nGeneral/hotdrill.kbt\nSkins/\ncopyrt.rtf"));
    QVERIFY(QFile::exists(f.program_folder + "Skins/Default/images/logo.jpg"));
    QCOMPARE(f.values().current_group, QString("General/"));

    // The next start has nothing to tell.
    Dialogs::clear();
    // A second start over the now complete folder must show no message.
    QVERIFY(shell::program_values({"brevik", "--program-folder", f.program_folder}));
    QCOMPARE(Dialogs::shown_of("message").size(), 0);
}

void TestGroupTroubles::unreadable_group_is_not_called_corrupt() {
    ShellFixture f;
    f.add_group("Locked", "General");
    QVERIFY(f.build());
    Dialogs::clear();
    // As a folder without read permission answers (the tests may run with privileges
    // that read anything).
    FileFaults::arm(1, FileFaults::Effect::Fail, FileOp::Read, EACCES);
    f.switch_to("Locked");
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Test Group Cannot Be Read"));
    QVERIFY2(shown[0].text.contains("Permission denied"), qPrintable(shown[0].text));
    // Not called corrupt: the text has no offer to delete, Ok is the only button, and the database
    // file is left in place.
    QVERIFY(!shown[0].text.contains("delete", Qt::CaseInsensitive));
    QCOMPARE(shown[0].buttons, int(platform::Ok));
    QVERIFY(QFile::exists(f.program_folder + "Locked/hotdrill.kbt"));
    // The refused switch leaves General open.
    QCOMPARE(f.values().current_group, QString("General/"));
}

void TestGroupTroubles::read_only_group_is_not_called_corrupt_data() {
    QTest::addColumn<QString>("group");
    QTest::newRow("another group") << "Desk";
    QTest::newRow("General at start") << "General";
}

void TestGroupTroubles::read_only_group_is_not_called_corrupt() {
    QFETCH(QString, group);
    ShellFixture f;
    f.add_group("Desk", "General");
    const QString folder = f.program_folder + group;
    // Leaves a journal beside the database, as the later check for "hotdrill.kbt-journal"
    // confirms. Opening the group then has to write to the folder, which the read-only folder
    // forbids.
    test_support::leave_change_cut_short(folder + "/hotdrill.kbt");
    const QStringList before = entries(folder);
    // Held by a unique_ptr so reset() can give back write permission partway through the test. A
    // non-empty why_not() means no read-only folder could be made, and the row is skipped.
    auto read_only = std::make_unique<test_support::ReadOnlyFolder>(folder);
    if (!read_only->why_not().isEmpty())
        QSKIP(qPrintable("no read-only folder to be had: " + read_only->why_not()));
    const bool at_start = group == "General";
    // build() fails only when the start group, General, cannot be opened. The expected result is
    // therefore the negation of at_start.
    QCOMPARE(open_as_the_program_does(f, group), !at_start);
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption,
             at_start ? QString("Critical Error") : "Test Group Cannot Be Written");
    QVERIFY2(shown[0].text.startsWith(folder + "/\n"), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains("cannot be written"), qPrintable(shown[0].text));
    QVERIFY(!shown[0].text.contains("corrupt", Qt::CaseInsensitive));
    QVERIFY(!shown[0].text.contains("delete", Qt::CaseInsensitive));
    QCOMPARE(shown[0].buttons, int(platform::Ok));
    // The existing comment's journal is why the folder contents must not change: nothing is rolled
    // back or deleted while the folder is read-only.
    QCOMPARE(entries(folder), before); // the journal still waits beside its database
    if (at_start)
        QVERIFY(f.groups().ended());
    else
        QCOMPARE(f.values().current_group, QString("General/"));
    // Once writable, the group opens whole.
    read_only.reset();
    if (at_start)
        return;
    // Now that the folder is writable again, the second switch must succeed with no message,
    // remove the journal and list the tests.
    Dialogs::clear();
    f.switch_to(group);
    QCOMPARE(Dialogs::shown_of("message").size(), 0);
    QCOMPARE(f.values().current_group, group + "/");
    QVERIFY(!QFile::exists(folder + "/hotdrill.kbt-journal"));
    // Every listed row has a name, and at least one row exists.
    QCOMPARE(grid_names(f).size(), test_rows(f.main()));
    QVERIFY(test_rows(f.main()) > 0);
}

void TestGroupTroubles::pipes_in_a_group_folder_never_block_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("database") << "hotdrill.kbt";
    QTest::newRow("settings") << "category.cfg";
    QTest::newRow("description") << "describe.txt";
}

void TestGroupTroubles::pipes_in_a_group_folder_never_block() {
    QFETCH(QString, file);
    ShellFixture f;
    f.add_group("Desk", "General");
    const QString pipe = f.program_folder + "Desk/" + file;
    QFile::remove(pipe);
    // mkfifo puts a named pipe where the file was. Opening a pipe for reading blocks until a
    // writer appears, so the program has to reject it by file type rather than open it.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(f.build());
    Dialogs::clear();
    QString notice;
    // The description window reads describe.txt. This callback captures the text shown in its
    // Memo1 browser.
    Dialogs::answer_modal([&notice](QDialog* window) {
        notice = window->findChild<QTextBrowser*>("Memo1")->toPlainText();
    });
    // Only the database row raises the corrupt-group question, and No keeps the folder. In the
    // other rows no message appears and the queued answer goes unused.
    Dialogs::answer_message(platform::No); // keep the group
    f.switch_to("Desk");
    const auto shown = Dialogs::shown_of("message");
    // A pipe in place of the database is treated like a damaged database. Pipes in place of the
    // settings or description files are passed over, and the group opens with its tests.
    if (file == "hotdrill.kbt") { // as a damaged database
        QCOMPARE(captions_of("message"), QStringList{"Corrupt Test Group"});
        QCOMPARE(f.values().current_group, QString("General/"));
    } else {
        QCOMPARE(shown.size(), 0);
        QCOMPARE(f.values().current_group, QString("Desk/"));
        QVERIFY(test_rows(f.main()) > 0);
    }
    if (file == "describe.txt")
        QCOMPARE(notice, "The notice file cannot be read and is not shown: " + pipe +
                             ": not a regular file");
    // The pipe still exists and is still not a regular file, so the program neither removed nor
    // replaced it.
    QVERIFY(QFileInfo::exists(pipe) && !QFileInfo(pipe).isFile()); // left alone
}

void TestGroupTroubles::notice_too_long_to_lay_out_is_refused() {
    ShellFixture f;
    f.add_group("Desk", "General");
    const QString describe = f.program_folder + "Desk/describe.txt";
    // One million newlines puts the file far past the 5000-line limit that the expected message
    // names.
    write_file(describe, QByteArray(1000 * 1000, '\n')); // froze the program for minutes
    QVERIFY(f.build());
    Dialogs::clear();
    QString notice;
    Dialogs::answer_modal([&notice](QDialog* window) {
        notice = window->findChild<QTextBrowser*>("Memo1")->toPlainText();
    });
    f.switch_to("Desk");
    QCOMPARE(captions_of("modal"), QStringList{"Desk Group Description"});
    // The limits are formatted with the current QLocale, so digit grouping matches what the
    // program writes.
    QCOMPARE(notice, "The notice file " + describe + " has more than " + QLocale().toString(5000) +
                         " lines or " + QLocale().toString(100000) +
                         " characters and is not shown.");
}

void TestGroupTroubles::group_of_the_longest_name_goes_to_the_trash() {
    ShellFixture f;
    // 255 bytes, the most a folder name can have; the Trash's information file for it
    // would be longer than that.
    const QString name = "Desk " + QString(250, 'x');
    f.add_group(name, "General");
    QVERIFY(f.build());
    f.switch_to(name);
    QCOMPARE(f.values().current_group, name + "/");
    Dialogs::clear();
    Dialogs::answer_message(platform::Ok);
    f.main().findChild<QAction*>("DeleteCategory1")->trigger();
    QCOMPARE(captions_of("message"), QStringList{"Confirm Delete"});
    QVERIFY(!QFileInfo::exists(f.program_folder + name));
    QVERIFY(!f.main().group_names().contains(name));
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/";
    const QStringList trashed = QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(trashed.size(), 1);
    // The folder in the Trash may carry a shortened name, so the check only needs it to be a
    // prefix of the original. It also needs exactly one folder and the database inside it.
    QVERIFY(name.startsWith(trashed[0]));
    QVERIFY(QFileInfo::exists(trash + trashed[0] + "/hotdrill.kbt"));
}

void TestGroupTroubles::failed_trash_is_told_data() {
    // When notice is true, the description file is deleted through its window. When real is true,
    // the real Trash is broken and the move fails with "Not a directory". Otherwise the fault seam
    // fails the move with EROFS.
    QTest::addColumn<bool>("notice"); // else the group itself
    QTest::addColumn<bool>("real");   // a Trash that cannot take it, else the fault seam
    QTest::newRow("group") << false << false;
    QTest::newRow("group description") << true << false;
    // Its information folder a file: the move used to be retried for ever.
    QTest::newRow("group, broken Trash") << false << true;
    QTest::newRow("group description, broken Trash") << true << true;
}

void TestGroupTroubles::failed_trash_is_told() {
    QFETCH(bool, notice);
    QFETCH(bool, real);
    ShellFixture f;
    f.add_group("Desk", "General");
    write_file(f.program_folder + "Desk/describe.txt", "Desk notes");
    QVERIFY(f.build());
    Dialogs::clear();
    // Called only at the last moment, so creating and opening the group run without the fault or
    // the broken Trash.
    const auto break_trash = [real] {
        if (!real) {
            FileFaults::arm(1, FileFaults::Effect::Fail, FileOp::Trash, EROFS);
            return;
        }
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        QDir().mkpath(trash);
        // A plain file named info sits where the Trash keeps its information folder, so making an
        // entry there fails.
        write_file(trash + "/info", "in the way");
    };
    if (notice) {
        // Runs inside the description window: it ticks chkDisplay, queues Yes for the question
        // that follows, breaks the Trash, then presses OK. Only the deletion meets the broken
        // Trash.
        Dialogs::answer_modal([&break_trash](QDialog* window) {
            window->findChild<QCheckBox*>("chkDisplay")->click();
            Dialogs::answer_message(platform::Yes);
            break_trash();
            window->findChild<QPushButton*>("btnOK")->click();
        });
        f.switch_to("Desk");
    } else {
        f.switch_to("Desk");
        Dialogs::clear();
        Dialogs::answer_message(platform::Ok);
        break_trash();
        f.main().findChild<QAction*>("DeleteCategory1")->trigger();
    }
    const auto shown = Dialogs::shown_of("message");
    QVERIFY(!shown.isEmpty());
    // Earlier boxes may come first; the last one reports the failure.
    QCOMPARE(shown.last().caption, QString("Delete Failed"));
    const QString why = real ? "Not a directory" : "Read-only file system";
    QVERIFY2(shown.last().text.contains(why), qPrintable(shown.last().text));
    // After a failed move to the Trash, both the description file and the group remain.
    QVERIFY(QFile::exists(f.program_folder + "Desk/describe.txt"));
    QVERIFY(f.main().group_names().contains("Desk"));
}

void TestGroupTroubles::test_deleted_elsewhere_is_told_and_unlisted() {
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    test_list(f.main())->selectRow(0);
    const QString name = test_cell(f.main(), 0, TestListModel::Name);
    change_database(f.program_folder + "General/hotdrill.kbt",
                    {"DELETE FROM tblTests WHERE key=" + listed_test(f.main(), 0).stored_key});
    Dialogs::clear();
    main_button(f, "btnRun")->click();
    // QTRY_VERIFY keeps processing events until the main window is visible, or until its timeout
    // runs out.
    QTRY_VERIFY(f.main().isVisible());
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Test Not Found"));
    QVERIFY(!f.window("frmTestoptions")->isVisible());
    // The options window never opens, and the vanished test is dropped from the list.
    QVERIFY(!grid_names(f).contains(name));
}

void TestGroupTroubles::damaged_test_key_is_told_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("run") << "btnRun";
    QTest::newRow("delete") << "btnDelete";
}

void TestGroupTroubles::damaged_test_key_is_told() {
    QFETCH(QString, button);
    ShellFixture f;
    f.add_group("Odd", "Blank");
    // A database from elsewhere, whose tblTests keeps its keys as text.
    change_database(f.program_folder + "Odd/hotdrill.kbt",
                    {"DROP TABLE tblTests",
                     "CREATE TABLE tblTests (key TEXT, testname TEXT, testtype TEXT, numtests "
                     "INTEGER, tests TEXT, tests2 TEXT)",
                     "INSERT INTO tblTests VALUES ('x7','Odd one','Keyboard',2,'1,2','')"});
    QVERIFY(f.build());
    f.switch_to("Odd");
    f.main().show();
    test_list(f.main())->selectRow(0);
    Dialogs::clear();
    main_button(f, qPrintable(button))->click();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Damaged Test"));
    // The message quotes the unusable key exactly as stored.
    QVERIFY(shown[0].text.contains("\"x7\""));
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.window("frmTestoptions")->isVisible());
    // The damaged row stays listed after either button, so nothing was run or deleted.
    QCOMPARE(grid_names(f), QStringList{"Odd one"});
}

void TestGroupTroubles::missing_test_table_data() {
    QTest::addColumn<QString>("group");
    QTest::newRow("General at start") << "General";
    QTest::newRow("another group") << "Bare";
}

void TestGroupTroubles::missing_test_table() {
    QFETCH(QString, group);
    ShellFixture f;
    f.add_group("Bare", "General");
    // Dropping tblTests leaves a valid SQLite file that lacks the table a group needs.
    change_database(f.program_folder + group + "/hotdrill.kbt", {"DROP TABLE tblTests"});
    const bool at_start = group == "General";
    QCOMPARE(open_as_the_program_does(f, group), !at_start);
    const auto shown = Dialogs::shown_of("message");
    QVERIFY(!shown.isEmpty());
    // Said once, in the program's words, never as the engine's.
    for (const auto& box : shown)
        QVERIFY2(!box.text.contains("no such table"), qPrintable(box.text));
    QVERIFY2(shown[0].text.contains("not a Brevik test group"), qPrintable(shown[0].text));
    // At start, the missing table is fatal and the switcher ends, so there is nothing further to
    // check.
    if (at_start) {
        QCOMPARE(shown[0].caption, QString("Critical Error"));
        QVERIFY(f.groups().ended());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Not a Test Group"));
    QVERIFY2(shown[0].text.contains("(it has no table tblTests)"), qPrintable(shown[0].text));
    QVERIFY(!shown[0].text.contains("delete", Qt::CaseInsensitive));
    QCOMPARE(f.values().current_group, QString("General/"));
    // After falling back to General, its Run, Modify and Delete buttons stay enabled.
    for (const char* b : {"btnRun", "btnModify", "btnDelete"})
        QVERIFY2(main_button(f, b)->isEnabled(), b);
}

void TestGroupTroubles::names_show_as_typed() {
    ShellFixture f;
    const QString name = "<h1>Big";
    // A folder without a database makes the switch raise the corrupt-group question, whose text
    // must carry the raw name.
    QVERIFY(QDir(f.program_folder).mkdir(name)); // a folder without a database
    f.add_group("<b>Desk", "General");
    write_file(f.program_folder + "<b>Desk/describe.txt", "notes");
    QVERIFY(f.build());
    Dialogs::clear();
    Dialogs::answer_message(platform::No);
    f.switch_to(name);
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(name));
    // rich_text false means the box text is not read as markup, so "<h1>" is shown as typed.
    QVERIFY(!shown[0].rich_text);
    QString heading;
    Dialogs::answer_modal([&heading](QDialog* window) {
        auto* label = window->findChild<QLabel*>("Label1");
        // The heading is captured only when the label is set to plain text, so markup in a group
        // name cannot become bold or a heading.
        if (label->textFormat() == Qt::PlainText)
            heading = label->text();
    });
    f.switch_to("<b>Desk");
    QVERIFY(heading.contains("related to the <b>Desk group"));
}

void TestGroupTroubles::oversized_notice_is_refused_by_name() {
    ShellFixture f;
    const QString welcome = f.program_folder + "welcome.rtf";
    // Just over 2 MiB of RTF, past the 1 MB limit that the expected message names.
    write_file(welcome, "{\\rtf1 " + QByteArray(2 * 1024 * 1024, 'w') + "}");
    QVERIFY(f.build());
    f.main().show();
    // QTRY_COMPARE waits for the welcome window, which appears after the main window is shown.
    QTRY_COMPARE(captions_of("modal"), QStringList{"Welcome to BRV 2.0"});
    QCOMPARE(f.control<QTextBrowser>("frmMsgbox", "Memo1")->toPlainText(),
             "The notice file " + welcome + " is larger than 1 MB and is not shown.");
}

void TestGroupTroubles::failed_group_copy_says_why_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("why");
    // "disk full" arms the copy seam. "taken" creates a clashing folder while the window is open.
    QTest::newRow("disk full") << "disk full"
                               << "No space left on device";
    QTest::newRow("name taken meanwhile") << "taken"
                                          << "the name is already taken";
}

void TestGroupTroubles::failed_group_copy_says_why() {
    QFETCH(QString, cause);
    QFETCH(QString, why);
    ShellFixture f;
    QVERIFY(f.build());
    const QStringList groups_before = f.main().group_names();
    Dialogs::clear();
    bool still_open = false;
    Dialogs::answer_modal([&](QDialog* window) {
        window->findChild<QLineEdit*>("txtCategory")->setText("Desk");
        auto* templates = window->findChild<QComboBox*>("cmbNew");
        templates->setCurrentIndex(templates->findText("General"));
        if (cause == "taken") { // another Brevik made it since this window opened
            // A lower-case "desk" holding a database appears after the window opened. Creating
            // "Desk" must detect the clash at creation, not only when the window opens.
            QDir().mkpath(f.program_folder + "desk");
            write_file(f.program_folder + "desk/hotdrill.kbt", "theirs");
        } else {
            // The first argument is passed as given; the row expects "No space left on device" in
            // the message.
            FileFaults::arm(2, FileFaults::Effect::Fail, FileOp::Copy);
        }
        window->findChild<QPushButton*>("btnCreate")->click();
        // Read right after Create: the window must stay open so the name can be corrected.
        still_open = window->isVisible();
    });
    // Taken before the menu opens the window. The "taken" row adds "desk" inside the callback, so
    // that row checks the folder's contents instead.
    const QStringList folder_before = entries(f.program_folder);
    f.main().findChild<QAction*>("NewCategory1")->trigger();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Error"));
    QVERIFY2(shown[0].text.startsWith("The test group \"Desk\" could not be created:\n"),
             qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(why), qPrintable(shown[0].text));
    QVERIFY(still_open);
    QCOMPARE(f.main().group_names(), groups_before);
    QCOMPARE(f.values().current_group, QString("General/"));
    if (cause == "taken")
        QCOMPARE(entries(f.program_folder + "desk"), QStringList{"hotdrill.kbt"});
    else
        QCOMPARE(entries(f.program_folder), folder_before);
}

QTEST_MAIN(TestGroupTroubles)
#include "tst_group_troubles.moc"
