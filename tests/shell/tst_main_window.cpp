#include "support/ShellFixture.h"

#include "shell/ShellText.h"

#include "store/GroupSession.h"
#include "store/ProgramFolder.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace test_support;
using platform::Dialogs;

namespace {
// The main window of the fixture under test; each test builds one.
MainWindow* main_window = nullptr;

QTableWidget* grid() {
    return main_window->findChild<QTableWidget*>("grdTests");
}
QPushButton* button(const char* name) {
    return main_window->findChild<QPushButton*>(name);
}

QStringList column(int c) {
    QStringList values;
    for (int r = 0; r < grid()->rowCount(); ++r)
        values << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString());
    return values;
}

void select_test(const QString& name) {
    for (int r = 0; r < grid()->rowCount(); ++r)
        if (grid()->item(r, 2) && grid()->item(r, 2)->text() == name)
            grid()->selectRow(r);
}

void run_sql(ShellFixture& f, const QString& sql) {
    QVERIFY(f.session().ADOCommand1.execute(sql));
}

QByteArray tree_digest(const QString& folder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        hash.addData(f.toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result();
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startup_builds_windows_in_order_behind_the_splash();
    void first_start_seeds_user_folder_and_leaves_shipped_alone();
    void general_missing_is_restored_and_broken_general_ends_the_start();
    void welcome_shows_at_first_activation_only();
    void switching_copies_category_cfg_once();
    void description_shows_until_ticked();
    void group_without_database_falls_back_to_general_data();
    void group_without_database_falls_back_to_general();
    void no_tests_messages_data();
    void no_tests_messages();
    void sorts_by_questions_numerically();
    void modify_routes_by_stored_set();
    void deleting_last_test_refills_with_message();
    void delete_group_menu_only_away_from_general();
    void hints_resize_and_addresses();
};

void TestMainWindow::startup_builds_windows_in_order_behind_the_splash() {
    ShellFixture f;
    QList<int> steps;
    QVERIFY(f.build(&steps));
    main_window = &f.main();
    QCOMPARE(steps, (QList<int>{7, 9, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
    QCOMPARE(std::accumulate(steps.begin(), steps.end(), 0), 100);
    QStringList names;
    for (QWidget* w : f.windows->windows())
        names << w->objectName();
    QCOMPARE(names,
             (QStringList{"Form1", "frmReport", "frmTest", "frmKeys", "frmKeyedit", "frmTestedit",
                          "frmTestfilter", "frmScenedit", "frmTestscen", "frmDatasource",
                          "frmTestoptions", "frmKeycombo", "frmMsgbox", "AboutBox"}));
    // The splash is gone; only the About box proper is left of that class.
    const auto tops = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(tops.begin(), tops.end(),
                           [](QWidget* w) { return w->objectName() == "AboutBox"; }),
             1);
    QCOMPARE(main_window->windowTitle(), QString("Brevik 2.0 - General Key Tests"));
    QCOMPARE(app::current_group, QString("General/"));
}

void TestMainWindow::first_start_seeds_user_folder_and_leaves_shipped_alone() {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("share").toUtf8());
    qunsetenv("BREVIK_PROGRAM_FOLDER");
    // Run from a copy of the shipped folder so the digest cannot be disturbed by others.
    const QString shipped = qEnvironmentVariable("BREVIK_SHIPPED");
    const QByteArray before = tree_digest(shipped);
    const QString folder = store::choose_program_folder({"brevik"}, shipped + "/");
    QCOMPARE(folder, home.filePath("share/brevik/"));
    QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString relative = QDir(shipped).relativeFilePath(it.next());
        QVERIFY2(QFile::exists(folder + relative), qPrintable(relative));
        ++files;
    }
    QVERIFY(files > 30);
    platform::Dialogs::set_scripted(true);
    app::program_folder = folder;
    app::first_activation = true;
    {
        ProgramWindows windows;
        QVERIFY(windows.build());
        windows.main().set_testtype("General");
        windows.main().cmbUseChange();
    }
    QCOMPARE(tree_digest(shipped), before);
}

void TestMainWindow::general_missing_is_restored_and_broken_general_ends_the_start() {
    {
        ShellFixture f;
        QVERIFY(QDir(f.program_folder + "General").removeRecursively());
        QVERIFY(f.build());
        QCOMPARE(
            Dialogs::shown_of("message")[0].text,
            QString(
                "The test group \"General\" was missing.\nIt has been restored from the program's "
                "original copy."));
        QCOMPARE(app::current_group, QString("General/"));
    }
    ShellFixture f;
    QFile db(f.program_folder + "General/hotdrill.kbt");
    QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write("not a database");
    db.close();
    Dialogs::clear();
    QVERIFY(!f.build());
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 2); // the critical message, then the address it opens offscreen
    QCOMPARE(shown[0].caption, QString("Critical Error"));
    QCOMPARE(shown[0].text,
             QString("Critical Error!!!\nBRV needs ODBC and Jet drivers\nSpecial requirements "
                     "for Windows 95/98 and NT 4"));
    QVERIFY(shown[1].text.endsWith(app::web_base + "system/"));
    QVERIFY(f.main().ended());
    // The splash went even though start-up stopped, before any About box was built.
    QVERIFY(!f.window("AboutBox"));
    const auto tops = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(tops.begin(), tops.end(),
                         [](QWidget* w) { return w->objectName() == "AboutBox"; }));
    QCOMPARE(db.size(), qint64(14)); // left as it was
}

void TestMainWindow::welcome_shows_at_first_activation_only() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    main_window->show();
    QTRY_COMPARE(captions_of("modal"), QStringList{"Welcome to BRV 2.0"});
    // The skin dressed the windows first: pictures on buttons of this and other windows.
    QVERIFY(!button("btnRun")->icon().isNull());
    QVERIFY(!f.control<QPushButton>("frmDatasource", "btnCreate")->icon().isNull());
    QCOMPARE(f.window("frmDatasource")->font().family(), QString("Arial"));
    QCOMPARE(f.control<QLabel>("frmMsgbox", "Label1")->text(),
             QString("Welcome to Brevik(BRV) Version 2.0"));
    QVERIFY(f.control<QCheckBox>("frmMsgbox", "chkDisplay")->isVisibleTo(f.window("frmMsgbox")));
    main_window->hide();
    main_window->show();
    QTest::qWait(20);
    QCOMPARE(captions_of("modal").size(), 1);
}

void TestMainWindow::switching_copies_category_cfg_once() {
    ShellFixture f;
    f.add_group("Desk", "General");
    QFile::remove(f.program_folder + "Desk/category.cfg");
    QVERIFY(f.build());
    main_window = &f.main();
    f.switch_to("Desk");
    QCOMPARE(app::current_group, QString("Desk/"));
    QVERIFY(QFile::exists(f.program_folder + "Desk/category.cfg"));
    QFile cfg(f.program_folder + "Desk/category.cfg");
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.write("[runas]\nX1=Y\n");
    cfg.close();
    f.switch_to("General");
    f.switch_to("Desk");
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QCOMPARE(cfg.readAll(), QByteArray("[runas]\nX1=Y\n"));
    QCOMPARE(main_window->windowTitle(), QString("Brevik 2.0 - Desk Key Tests"));
}

void TestMainWindow::description_shows_until_ticked() {
    ShellFixture f;
    f.add_group("Desk", "Blank"); // Blank brings a describe.txt
    f.add_group("Floor", "Blank");
    QVERIFY(f.build());
    main_window = &f.main();
    Dialogs::clear();
    f.switch_to("Desk");
    QCOMPARE(captions_of("modal"), QStringList{"Desk Group Description"});
    QVERIFY(f.control<QLabel>("frmMsgbox", "Label1")
                ->text()
                .startsWith("Here is some important information related to the Desk group."));
    // Tick the box, confirm.
    Dialogs::answer_modal([](QDialog* notice) {
        notice->findChild<QCheckBox*>("chkDisplay")->click();
        notice->findChild<QPushButton*>("btnOK")->click();
    });
    Dialogs::answer_message(platform::Yes);
    f.switch_to("Desk");
    QVERIFY(!QFile::exists(f.program_folder + "Desk/describe.txt"));
    QVERIFY(QFile::exists(f.program_folder + "Floor/describe.txt"));
    Dialogs::clear();
    f.switch_to("Desk");
    QCOMPARE(captions_of("modal"), QStringList());
    f.switch_to("Floor");
    QCOMPARE(captions_of("modal"), QStringList{"Floor Group Description"});
}

void TestMainWindow::group_without_database_falls_back_to_general_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("No") << QList<int>{platform::No};
    QTest::newRow("Yes then Cancel") << QList<int>{platform::Yes, platform::Cancel};
}

void TestMainWindow::group_without_database_falls_back_to_general() {
    QFETCH(QList<int>, answers);
    ShellFixture f;
    QDir().mkpath(f.program_folder + "Broken/images");
    QVERIFY(f.build());
    main_window = &f.main();
    Dialogs::clear();
    for (int a : answers)
        Dialogs::answer_message(a);
    f.switch_to("Broken");
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown[0].caption, QString("Corrupt Test Group"));
    QCOMPARE(shown[0].text, f.program_folder +
                                "Broken/\nTest group is missing or is corrupted! Unable to "
                                "proceed!\nDo you want to delete this test group?\nWe suggest "
                                "you do to keep BRV clean.");
    QCOMPARE(f.control<QComboBox>("Form1", "cmbUse")->currentText(), QString("General"));
    QCOMPARE(app::current_group, QString("General/"));
    QVERIFY(f.session().ADOConnection1.is_open());
    QVERIFY(QFileInfo::exists(f.program_folder + "Broken")); // nothing deleted
    QVERIFY(!main_window->ended());
}

void TestMainWindow::no_tests_messages_data() {
    QTest::addColumn<bool>("keys");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("new_enabled");
    QTest::newRow("5 keys") << true << 5
                            << "There are no Desk Key Tests defined.\nPlease create a Key Tests"
                            << true;
    QTest::newRow("2 scenarios") << false << 2
                                 << "There are no Desk Scenario Tests defined.\nThere are also not "
                                    "enough questions defined to create a "
                                    "test.\n\nYou must create at least 3 questions first!\n\nClick "
                                    "\"Test Questions\" menu item and "
                                    "choose \"Scenario Questions\""
                                 << false;
}

void TestMainWindow::no_tests_messages() {
    QFETCH(bool, keys);
    QFETCH(int, questions);
    QFETCH(QString, text);
    QFETCH(bool, new_enabled);
    ShellFixture f;
    f.add_group("Desk", "Blank");
    QFile::remove(f.program_folder + "Desk/describe.txt");
    QVERIFY(f.build());
    main_window = &f.main();
    f.switch_to("Desk");
    for (int i = 0; i < questions; ++i)
        run_sql(f,
                keys ? QString("INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                               "('K%1','Ctrl+%1','A','B')")
                           .arg(i)
                     : QString("INSERT INTO tblScenarios (displayname,optiontype,scenario) VALUES "
                               "('S%1','M','x')")
                           .arg(i));
    Dialogs::clear();
    main_window->findChild<QRadioButton*>(keys ? "chkKey" : "chkScenario")->click();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("No Tests/Questions Defined"));
    QCOMPARE(shown[0].icon, platform::MsgIcon::Error);
    QCOMPARE(shown[0].text, text);
    QCOMPARE(button("btnNew")->isEnabled(), new_enabled);
    QVERIFY(!button("btnRun")->isEnabled());
    QVERIFY(!button("btnModify")->isEnabled());
    QVERIFY(!button("btnDelete")->isEnabled());
    QCOMPARE(grid()->rowCount(), 1);
}

void TestMainWindow::sorts_by_questions_numerically() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    main_window->findChild<QAction*>("optSortByPractices19")->trigger();
    QCOMPARE(column(1), (QStringList{"4", "7", "8", "25"}));
    main_window->findChild<QAction*>("optSortbyTestNameZA")->trigger();
    QCOMPARE(column(2).first(), QString("Order entry basics"));
    main_window->findChild<QRadioButton*>("chkScenario")->click();
    QCOMPARE(column(2), (QStringList{"Risk drill in order", "Morning decisions", "Chart reading"}));
    QVERIFY(main_window->test_name_exists("Chart reading"));
    QVERIFY(!main_window->test_name_exists("chart reading"));
}

void TestMainWindow::modify_routes_by_stored_set() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    select_test("All order keys");
    button("btnModify")->click();
    QWidget* filter_editor = f.window("frmTestfilter");
    QVERIFY(filter_editor->isVisible());
    QVERIFY(!main_window->isVisible());
    QCOMPARE(filter_editor->property("tag").toInt(), 1);
    filter_editor->close();
    QVERIFY(main_window->isVisible());
    select_test("Cancels in order");
    button("btnModify")->click();
    QWidget* choice_editor = f.window("frmTestedit");
    QVERIFY(choice_editor->isVisible());
    QCOMPARE(choice_editor->property("tag").toInt(), 1);
    choice_editor->close();
}

void TestMainWindow::deleting_last_test_refills_with_message() {
    ShellFixture f;
    f.add_group("Desk", "General");
    QVERIFY(f.build());
    main_window = &f.main();
    f.switch_to("Desk");
    run_sql(f, "DELETE * FROM tblTests WHERE key<>1");
    main_window->cmbTestChange();
    QCOMPARE(column(2), QStringList{"Order entry basics"});
    Dialogs::clear();
    Dialogs::answer_message(platform::Yes);
    button("btnDelete")->click();
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].caption, QString("Confirm Delete Request"));
    QCOMPARE(shown[0].text,
             QString("Are you sure you want to delete the test\n\n   \"Order entry basics\"\n\n"
                     "Once deleted there is no way to recover this test!"));
    QCOMPARE(shown[1].text,
             QString("There are no Desk Key Tests defined.\nPlease create a Key Tests"));
    QVERIFY(!button("btnRun")->isEnabled());
}

void TestMainWindow::delete_group_menu_only_away_from_general() {
    ShellFixture f;
    f.add_group("Desk", "General");
    QVERIFY(f.build());
    main_window = &f.main();
    auto* item = main_window->findChild<QAction*>("DeleteCategory1");
    QVERIFY(!item->isEnabled());
    f.switch_to("Desk");
    QVERIFY(item->isEnabled());
    Dialogs::clear();
    Dialogs::answer_message(platform::Ok);
    item->trigger();
    QCOMPARE(Dialogs::shown_of("message")[0].text,
             QString("Are you sure you want to delete the \"Desk\" Test Group?\n\nWhen deleted the "
                     "group goes "
                     "to your Recycle Bin.\nYou can restore deleted groups from the Recycle Bin."));
    QCOMPARE(app::current_group, QString("General/"));
    QVERIFY(!item->isEnabled());
    QVERIFY(!QFileInfo::exists(f.program_folder + "Desk"));
    QVERIFY(!main_window->group_names().contains("Desk"));
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") +
                              "/Trash/files/Desk/hotdrill.kbt"));
}

void TestMainWindow::hints_resize_and_addresses() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    Dialogs::clear();
    main_window->findChild<QAction*>("ShowHints1")->trigger();
    QCOMPARE(Dialogs::shown_of("message")[0].text, QString("Popup hints now disabled"));
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("Hints Disabled"));
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QVERIFY(QApplication::sendEvent(f.window("frmDatasource"), &tip)); // swallowed everywhere
    main_window->findChild<QAction*>("ShowHints1")->trigger();
    QCOMPARE(Dialogs::shown_of("message")[1].text, QString("Popup hints now enabled"));

    main_window->show();
    main_window->resize(300, 200);
    QCOMPARE(main_window->size(), QSize(500, 250));
    QVERIFY(
        shell::update_address("https://x/brv/?", app::version_digits).endsWith("V=20014&U=F&P=F"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
