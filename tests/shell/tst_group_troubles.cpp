#include "support/ShellFixture.h"

#include "platform/FileFaults.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextBrowser>
#include <cerrno>

using namespace test_support;
using platform::Dialogs;
using platform::FileFaults;
using platform::FileOp;

namespace {
// Runs statements on a group's database as another program (or another Brevik) would.
void change_database(const QString& file, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "elsewhere");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            QVERIFY2(q.exec(s), qPrintable(s));
        db.close();
    }
    QSqlDatabase::removeDatabase("elsewhere");
}

void write_file(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QStringList grid_names(ShellFixture& f) {
    auto* grid = f.control<QTableWidget>("Form1", "grdTests");
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r)
        names << (grid->item(r, 2) ? grid->item(r, 2)->text() : QString());
    return names;
}

QPushButton* main_button(ShellFixture& f, const char* name) {
    return f.control<QPushButton>("Form1", name);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

class TestGroupTroubles : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileFaults::disarm(); }
    void missing_program_files_are_restored_and_told_once();
    void unreadable_group_is_not_called_corrupt();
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

void TestGroupTroubles::missing_program_files_are_restored_and_told_once() {
    ShellFixture f;
    QVERIFY(QFile::remove(f.program_folder + "copyrt.rtf"));
    QVERIFY(QDir(f.program_folder + "Skins").removeRecursively());
    QVERIFY(QFile::remove(f.program_folder + "General/hotdrill.kbt"));
    QVERIFY(f.build());
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QString("These files of the program were missing and have been restored from its "
                     "original copy:\nGeneral/hotdrill.kbt\nSkins/\ncopyrt.rtf"));
    QVERIFY(QFile::exists(f.program_folder + "Skins/Default/images/logo.jpg"));
    QCOMPARE(app::current_group, QString("General/"));

    // The next start has nothing to tell.
    Dialogs::clear();
    QVERIFY(shell::set_program_values({"brevik", "--program-folder", f.program_folder}));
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
    QVERIFY(!shown[0].text.contains("delete", Qt::CaseInsensitive));
    QCOMPARE(shown[0].buttons, int(platform::Ok));
    QVERIFY(QFile::exists(f.program_folder + "Locked/hotdrill.kbt"));
    QCOMPARE(app::current_group, QString("General/"));
}

void TestGroupTroubles::failed_trash_is_told_data() {
    QTest::addColumn<bool>("notice"); // else the group itself
    QTest::newRow("group") << false;
    QTest::newRow("group description") << true;
}

void TestGroupTroubles::failed_trash_is_told() {
    QFETCH(bool, notice);
    ShellFixture f;
    f.add_group("Desk", "General");
    write_file(f.program_folder + "Desk/describe.txt", "Desk notes");
    QVERIFY(f.build());
    Dialogs::clear();
    if (notice) {
        Dialogs::answer_modal([](QDialog* window) {
            window->findChild<QCheckBox*>("chkDisplay")->click();
            Dialogs::answer_message(platform::Yes);
            FileFaults::arm(1, FileFaults::Effect::Fail, FileOp::Trash, EROFS);
            window->findChild<QPushButton*>("btnOK")->click();
        });
        f.switch_to("Desk");
    } else {
        f.switch_to("Desk");
        Dialogs::clear();
        Dialogs::answer_message(platform::Ok);
        FileFaults::arm(1, FileFaults::Effect::Fail, FileOp::Trash, EROFS);
        f.main().findChild<QAction*>("DeleteCategory1")->trigger();
    }
    const auto shown = Dialogs::shown_of("message");
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().caption, QString("Delete Failed"));
    QVERIFY2(shown.last().text.contains("Read-only file system"), qPrintable(shown.last().text));
    QVERIFY(QFile::exists(f.program_folder + "Desk/describe.txt"));
    QVERIFY(f.main().group_names().contains("Desk"));
}

void TestGroupTroubles::test_deleted_elsewhere_is_told_and_unlisted() {
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    auto* grid = f.control<QTableWidget>("Form1", "grdTests");
    grid->selectRow(0);
    const QString name = grid->item(0, 2)->text();
    change_database(f.program_folder + "General/hotdrill.kbt",
                    {"DELETE FROM tblTests WHERE key=" + grid->item(0, 0)->text()});
    Dialogs::clear();
    main_button(f, "btnRun")->click();
    QTRY_VERIFY(f.main().isVisible());
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Test Not Found"));
    QVERIFY(!f.window("frmTestoptions")->isVisible());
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
    f.control<QTableWidget>("Form1", "grdTests")->selectRow(0);
    Dialogs::clear();
    main_button(f, qPrintable(button))->click();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Damaged Test"));
    QVERIFY(shown[0].text.contains("\"x7\""));
    QVERIFY(f.main().isVisible());
    QVERIFY(!f.window("frmTestoptions")->isVisible());
    QCOMPARE(grid_names(f), QStringList{"Odd one"});
}

void TestGroupTroubles::missing_test_table_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("shown_over"); // the window the error belongs to
    QTest::newRow("General at start") << "General"
                                      << "AboutBox";
    QTest::newRow("another group") << "Bare"
                                   << "";
}

void TestGroupTroubles::missing_test_table() {
    QFETCH(QString, group);
    QFETCH(QString, shown_over);
    ShellFixture f;
    f.add_group("Bare", "General");
    change_database(f.program_folder + group + "/hotdrill.kbt", {"DROP TABLE tblTests"});
    Dialogs::clear();
    QVERIFY(f.build());
    if (group != "General") {
        for (const char* b : {"btnRun", "btnModify", "btnDelete"})
            QVERIFY(main_button(f, b)->isEnabled());
        Dialogs::clear();
        f.switch_to(group);
    }
    const auto shown = Dialogs::shown_of("message");
    QVERIFY(!shown.isEmpty());
    QVERIFY2(shown[0].text.contains("tblTests"), qPrintable(shown[0].text));
    if (!shown_over.isEmpty())
        QCOMPARE(shown[0].parent, shown_over);
    for (const char* b : {"btnRun", "btnModify", "btnDelete"})
        QVERIFY2(!main_button(f, b)->isEnabled(), b);
}

void TestGroupTroubles::names_show_as_typed() {
    ShellFixture f;
    const QString name = "<h1>Big";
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
    QVERIFY(!shown[0].rich_text);
    QString heading;
    Dialogs::answer_modal([&heading](QDialog* window) {
        auto* label = window->findChild<QLabel*>("Label1");
        if (label->textFormat() == Qt::PlainText)
            heading = label->text();
    });
    f.switch_to("<b>Desk");
    QVERIFY(heading.contains("related to the <b>Desk group"));
}

void TestGroupTroubles::oversized_notice_is_refused_by_name() {
    ShellFixture f;
    const QString welcome = f.program_folder + "welcome.rtf";
    write_file(welcome, "{\\rtf1 " + QByteArray(2 * 1024 * 1024, 'w') + "}");
    QVERIFY(f.build());
    f.main().show();
    QTRY_COMPARE(captions_of("modal"), QStringList{"Welcome to BRV 2.0"});
    QCOMPARE(f.control<QTextBrowser>("frmMsgbox", "Memo1")->toPlainText(),
             "The notice file " + welcome + " is larger than 1 MB and is not shown.");
}

void TestGroupTroubles::failed_group_copy_says_why_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("why");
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
            QDir().mkpath(f.program_folder + "desk");
            write_file(f.program_folder + "desk/hotdrill.kbt", "theirs");
        } else {
            FileFaults::arm(2, FileFaults::Effect::Fail, FileOp::Copy);
        }
        window->findChild<QPushButton*>("btnCreate")->click();
        still_open = window->isVisible();
    });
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
    QCOMPARE(app::current_group, QString("General/"));
    if (cause == "taken")
        QCOMPARE(entries(f.program_folder + "desk"), QStringList{"hotdrill.kbt"});
    else
        QCOMPARE(entries(f.program_folder), folder_before);
}

QTEST_MAIN(TestGroupTroubles)
#include "tst_group_troubles.moc"
