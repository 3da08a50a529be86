/*
 * Drives the program's main window and its sibling windows through ShellFixture, checking start-up
 * order, first-run folder seeding, group switching and fallback, skin pictures, scripted dialogs,
 * keyboard routing and layout. Each test builds its own fixture and points the file-scope
 * main_window at that fixture's main window before calling the list helpers, which read the grid
 * through test_support. Dialogs are scripted: a test clears the record, queues answers with
 * answer_message, answer_modal or answer_message_by, acts, and then reads shown_of or captions_of
 * to see what was displayed and how it was answered. Rows of each _data slot feed the slot of the
 * same name without the suffix.
 */
#include "support/KeySender.h"
#include "support/ShellFixture.h"
#include "support/TestList.h"

#include "platform/Paths.h"
#include "platform/SkinPictures.h"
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
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <qpa/qplatformwindow.h>
#include <sys/stat.h>

using namespace test_support;
using platform::Dialogs;

namespace {
// The main window of the fixture under test; each test builds one.
MainWindow* main_window = nullptr;

// Dereferences main_window, so it must be called only after the running test has set it to its
// fixture's window.
QTableView* grid() {
    return test_support::test_list(*main_window);
}
int grid_rows() {
    return test_support::test_rows(*main_window);
}
// Looks the button up by object name among the window's children; a missing name gives null, which
// the callers dereference directly.
QPushButton* button(const char* name) {
    return main_window->findChild<QPushButton*>(name);
}

// A column of the list as shown: TestListModel::Questions or Name.
QStringList column(int c) {
    // Reads the cells as displayed text in the current sort order, so numeric columns compare as
    // strings such as "25".
    QStringList values;
    for (int r = 0; r < grid_rows(); ++r)
        values << test_support::test_cell(*main_window, r, c);
    return values;
}

void select_test(const QString& name) {
    test_support::select_test_named(*main_window, name);
}

// Fails the running test when the session's command reports that the statement did not execute.
void run_sql(ShellFixture& f, const QString& sql) {
    QVERIFY(f.session().ADOCommand1.execute(sql));
}

// The main window shown as the user sees it, the welcome notice already answered.
void show_main(ShellFixture& f) {
    // Waits for first_activation to clear, meaning the first-activation work and the welcome
    // notice are done, then waits until the window is active so synthetic keys reach it.
    f.main().show();
    QTRY_VERIFY(!f.values().first_activation);
    f.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.main()));
}

// Maps a default-button id to the names used in the data rows; any other id becomes "another",
// which no row expects.
QString button_names(int button) {
    return button == platform::No ? "No" : button == platform::Cancel ? "Cancel" : "another";
}

// Hashes every file below the folder with SHA-256, path first and then contents, so any added,
// removed, renamed or edited file changes the result.
QByteArray tree_digest(const QString& folder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // Sorting fixes the order, because QDirIterator gives no order guarantee and the digest must
    // be stable between two walks of the same tree.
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
    // First: a module once loaded stays loaded in the process.
    void progress_and_its_charts_are_built_on_first_use();
    // Each slot ending in _data only declares columns and rows; QtTest runs the matching slot once
    // per row, and QFETCH reads that row's values.
    void startup_builds_windows_in_order_behind_the_splash();
    void first_start_seeds_user_folder_and_leaves_shipped_alone();
    void general_missing_is_restored();
    void broken_general_ends_the_start_data();
    void broken_general_ends_the_start();
    void welcome_shows_at_first_activation_only();
    void skin_pictures_reach_every_window_data();
    void skin_pictures_reach_every_window();
    void a_control_made_later_wears_the_skin_at_once();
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
    void enter_runs_the_selected_test_data();
    void enter_runs_the_selected_test();
    void tab_leaves_a_grid_data();
    void tab_leaves_a_grid();
    void titles_are_the_programs_own();
    void hints_off_silences_menu_status_lines();
    void quick_start_builds_the_rest_after_the_first_paint();
    void layout_at_start_and_minimum_data();
    void layout_at_start_and_minimum();
    void delete_confirmations_keep_on_escape_and_enter_data();
    void delete_confirmations_keep_on_escape_and_enter();
    void rename_is_decided_by_yes_or_no_only();
    void menus_from_the_keyboard_start_at_their_first_item_data();
    void menus_from_the_keyboard_start_at_their_first_item();
};

// f.build records the splash progress steps, which must add up to a full bar: 7 + 9 + twelve times
// 7 = 100 over fourteen steps.
void TestMainWindow::startup_builds_windows_in_order_behind_the_splash() {
    ShellFixture f;
    QList<int> steps;
    QVERIFY(f.build(&steps));
    main_window = &f.main();
    QCOMPARE(steps, (QList<int>{7, 9, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
    QCOMPARE(std::accumulate(steps.begin(), steps.end(), 0), 100);
    QVERIFY(f.window("frmProgress")); // built on first use, after the others
    QStringList names;
    // windows() lists the windows in the order they were built, so the comparison checks the
    // start-up order, not just the set.
    for (QWidget* w : f.windows->windows())
        names << w->objectName();
    QCOMPARE(names, (QStringList{"Form1", "frmReport", "frmTest", "frmKeys", "frmKeyedit",
                                 "frmTestedit", "frmTestfilter", "frmScenedit", "frmTestscen",
                                 "frmDatasource", "frmTestoptions", "frmKeycombo", "frmMsgbox",
                                 "AboutBox", "frmProgress"}));
    // The splash is gone; only the About box proper is left of that class.
    const auto tops = QApplication::topLevelWidgets();
    // Exactly one top-level widget named AboutBox may remain, so any second widget of that name
    // left from the splash fails here.
    QCOMPARE(std::count_if(tops.begin(), tops.end(),
                           [](QWidget* w) { return w->objectName() == "AboutBox"; }),
             1);
    // The title carries the current group, which starts as General.
    QCOMPARE(main_window->windowTitle(), QString("Brevik 2.0 - General Key Tests"));
    QCOMPARE(f.values().current_group, QString("General/"));
}

void TestMainWindow::first_start_seeds_user_folder_and_leaves_shipped_alone() {
    QTemporaryDir home;
    // Points the user data location at a temporary directory and removes the folder override, so
    // choose_program_folder must fall back to the default under XDG_DATA_HOME.
    qputenv("XDG_DATA_HOME", home.filePath("share").toUtf8());
    qunsetenv("BREVIK_PROGRAM_FOLDER");
    // Run from a copy of the shipped folder so the digest cannot be disturbed by others.
    const QString shipped = qEnvironmentVariable("BREVIK_SHIPPED");
    // Digest of the shipped tree before anything runs, compared again at the end to prove seeding
    // and use only read it.
    const QByteArray before = tree_digest(shipped);
    const QString folder = store::choose_program_folder({"brevik"}, shipped + "/");
    QCOMPARE(folder, home.filePath("share/brevik/"));
    // Every shipped file must exist at the same relative path in the user folder; the count check
    // below keeps an empty walk from passing.
    QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString relative = QDir(shipped).relativeFilePath(it.next());
        QVERIFY2(QFile::exists(folder + relative), qPrintable(relative));
        ++files;
    }
    QVERIFY(files > 30);
    // The braces destroy the windows before the shipped tree is hashed again, so everything they
    // wrote is finished first.
    platform::Dialogs::set_scripted(true);
    {
        ProgramWindows windows(shell::values_for(folder));
        QVERIFY(windows.build());
        windows.groups().switch_to("General");
    }
    QCOMPARE(tree_digest(shipped), before);
}

void TestMainWindow::general_missing_is_restored() {
    {
        ShellFixture f;
        // Deletes the General group folder before the build, so start-up must restore it and
        // report that in its first message.
        QVERIFY(QDir(f.program_folder + "General").removeRecursively());
        QVERIFY(f.build());
        QCOMPARE(
            Dialogs::shown_of("message")[0].text,
            QString(
                "The test group \"General\" was missing.\nIt has been restored from the program's "
                "original copy."));
        QCOMPARE(f.values().current_group, QString("General/"));
    }
}

void TestMainWindow::broken_general_ends_the_start_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("what");
    // Empty content stands for the missing database; the test turns it into a dangling link rather
    // than leaving the file absent.
    QTest::newRow("missing") << QByteArray() << "is missing";
    QTest::newRow("not a database") << QByteArray("not a database") << "is not a database";
    // Opening a pipe for reading waits for a writer: refused at once as not a database.
    QTest::newRow("pipe") << QByteArray("<fifo>") << "is not a database";
    // Sixteen bytes of the SQLite header (fifteen characters plus the terminating NUL) followed by
    // 4080 filler bytes make a 4096-byte file that passes the header check but cannot be read as a
    // database.
    QByteArray damaged("SQLite format 3", 16);
    damaged += QByteArray(4080, '\x7f');
    QTest::newRow("damaged") << damaged << "is damaged";
}

void TestMainWindow::broken_general_ends_the_start() {
    QFETCH(QByteArray, content);
    QFETCH(QString, what);
    ShellFixture f;
    const QString path = f.program_folder + "General/hotdrill.kbt";
    QFile db(path);
    // The fixture's General database must exist and be removable for each row to replace it.
    QVERIFY(db.remove());
    // A missing database is restored from the shipped copy at start; a link to a file
    // that is gone is a missing database the restore leaves alone.
    if (content.isEmpty())
        QVERIFY(QFile::link(f.program_folder + "gone.kbt", path));
    else if (content == "<fifo>")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else {
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(content);
        db.close();
    }
    // Starts the record empty so the two messages counted below come only from this build.
    Dialogs::clear();
    // build must report failure for every broken form of the General database.
    QVERIFY(!f.build());
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 2); // the critical message, then the address it opens offscreen
    QCOMPARE(shown[0].caption, QString("Critical Error"));
    QCOMPARE(shown[0].icon, platform::MsgIcon::Error);
    QCOMPARE(shown[0].text, "Critical Error!!!\nThe database of the \"General\" test group " +
                                what + ":\n" + path);
    // The second message is the address opened for help, ending in the web base plus system/.
    QVERIFY(shown[1].text.endsWith(f.values().web_base + "system/"));
    QVERIFY(f.groups().ended());
    // The splash went even though start-up stopped, before any About box was built.
    QVERIFY(!f.window("AboutBox"));
    const auto tops = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(tops.begin(), tops.end(),
                         [](QWidget* w) { return w->objectName() == "AboutBox"; }));
    if (content.isEmpty())
        return; // the link row: what the start-up restore does to a dangling link is its own test
    // QFile::exists follows the path, so for the pipe this checks the path still exists, and the
    // next check shows it is not a regular file.
    QVERIFY(db.exists()); // never removed
    if (content == "<fifo>") {
        QVERIFY(!QFileInfo(path).isFile()); // nor replaced
        return;
    }
    // Same size as written means start-up neither truncated nor rewrote the damaged or
    // non-database file.
    QCOMPARE(db.size(), qint64(content.size())); // left as it was
}

void TestMainWindow::welcome_shows_at_first_activation_only() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    main_window->show();
    // Waits for the welcome notice, which only appears once the window is shown and activated.
    QTRY_COMPARE(captions_of("modal"), QStringList{"Welcome to BRV 2.0"});
    // The skin dressed the windows first: pictures on buttons of this and other windows,
    // and the main window's logo.
    QVERIFY(!button("btnRun")->icon().isNull());
    // The logo label holds the skin's picture at 120 by 40.
    QCOMPARE(main_window->findChild<QLabel*>("Image1")->pixmap().size(), QSize(120, 40));
    QVERIFY(!f.control<QPushButton>("frmDatasource", "btnCreate")->icon().isNull());
    QCOMPARE(f.window("frmDatasource")->font().family(), QString("Arial"));
    QCOMPARE(f.control<QLabel>("frmMsgbox", "Label1")->text(),
             QString("Welcome to Brevik(BRV) Version 2.0"));
    // The "do not show again" box is visible within the notice window, even though the notice
    // itself is scripted.
    QVERIFY(f.control<QCheckBox>("frmMsgbox", "chkDisplay")->isVisibleTo(f.window("frmMsgbox")));
    main_window->hide();
    main_window->show();
    // Gives the event loop time to raise a second welcome after the hide and show; the count must
    // stay at one.
    QTest::qWait(20);
    QCOMPARE(captions_of("modal").size(), 1);
}

namespace {
bool charts_loaded() {
    // Reads the Linux list of mappings for this process; the charts library counts as loaded once
    // its name appears there, and an unreadable file reads as not loaded.
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libbrevik_charts");
}
} // namespace

// Neither the progress window nor its charts module is built at the start or at the first
// activation; the Progress menu item builds both, dressed as the other windows.
void TestMainWindow::progress_and_its_charts_are_built_on_first_use() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    // After the first activation no window named frmProgress exists yet.
    for (QWidget* w : f.windows->windows())
        QVERIFY(w->objectName() != "frmProgress");
    QVERIFY(!charts_loaded());
    // Triggering the Progress action builds the window, appends it to windows(), shows it and maps
    // the charts library.
    main_window->findChild<QAction*>("optProgress")->trigger();
    QTRY_VERIFY(f.windows->windows().constLast()->objectName() == "frmProgress");
    QWidget* progress = f.windows->windows().constLast();
    QTRY_VERIFY(progress->isVisible());
    QVERIFY(charts_loaded());
    QCOMPARE(progress->font().family(), QString("Arial"));
    // Closing the progress window brings the main window back.
    progress->close();
    QTRY_VERIFY(main_window->isVisible());
}

void TestMainWindow::skin_pictures_reach_every_window_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("controls");
    // controls and files pair up by index, so each row lists them in the same order and count.
    QTest::addColumn<QStringList>("files"); // in the skin's images folder, one per control
    // Most dialogs share Cancel and Help buttons with the same two pictures, so those lists are
    // appended to each row.
    const QStringList cancel_help{"btnCancel", "btnHelp"};
    const QStringList cancel_help_files{"Cancel.bmp", "Help.bmp"};
    QTest::newRow("main") << "Form1" << QStringList{"btnRun",    "btnNew",  "btnModify",
                                                    "btnDelete", "btnExit", "Image1"}
                          << QStringList{"run.bmp",    "new.bmp",  "Modify.bmp",
                                         "Delete.bmp", "Exit.bmp", "logosm.bmp"};
    QTest::newRow("test options") << "frmTestoptions" << QStringList{"btnRun"} + cancel_help
                                  << QStringList{"run.bmp"} + cancel_help_files;
    QTest::newRow("question list")
        << "frmKeys" << QStringList{"btnNew", "btnModify", "btnDelete"} + cancel_help
        << QStringList{"new.bmp", "Modify.bmp", "Delete.bmp"} + cancel_help_files;
    QTest::newRow("results") << "frmReport" << QStringList{"btnReport"} + cancel_help
                             << QStringList{"Print.bmp"} + cancel_help_files;
    QTest::newRow("new group") << "frmDatasource"
                               << QStringList{"btnCreate", "btnCheckweb"} + cancel_help
                               << QStringList{"Save.bmp", "Web.bmp"} + cancel_help_files;
    QTest::newRow("scenario wizard") << "frmScenedit" << QStringList{"btnFinish"} + cancel_help
                                     << QStringList{"Save.bmp"} + cancel_help_files;
    QTest::newRow("key editor") << "frmKeyedit" << QStringList{"btnSave"} + cancel_help
                                << QStringList{"Save.bmp"} + cancel_help_files;
    QTest::newRow("choice editor")
        << "frmTestedit"
        << QStringList{"btnNew", "btnDelete", "btnUp", "btnDown", "btnSave"} + cancel_help
        << QStringList{"new.bmp", "Delete.bmp", "Up.bmp", "Down.bmp", "Save.bmp"} +
               cancel_help_files;
    QTest::newRow("filter editor")
        << "frmTestfilter" << QStringList{"btnSave", "btnTest"} + cancel_help
        << QStringList{"Save.bmp", "Test.bmp"} + cancel_help_files;
}

// Each window asks the skin for its own controls' pictures: after the first activation every
// one of them shows the skin's file, found by the control's name.
void TestMainWindow::skin_pictures_reach_every_window() {
    QFETCH(QString, window);
    QFETCH(QStringList, controls);
    QFETCH(QStringList, files);
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    QVERIFY(f.window(window));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // The expected picture loads from the skin folder; the null check stops two null images
        // from comparing equal.
        const QPixmap picture(platform::resolve_path(f.values().skin_folder, "images/" + files[i]));
        QVERIFY2(!picture.isNull(), qPrintable(files[i]));
        QWidget* control = f.window(window)->findChild<QWidget*>(controls[i]);
        QVERIFY2(control, qPrintable(controls[i] + " is missing"));
        // Labels hold the pixmap itself and are compared pixel by pixel; buttons are compared
        // through a 16-pixel rendering of both icons.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->pixmap().toImage(), picture.toImage());
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(control);
        QVERIFY(button);
        QVERIFY2(!button->icon().isNull(), qPrintable(controls[i] + " has no picture"));
        QCOMPARE(button->icon().pixmap(16).toImage(), QIcon(picture).pixmap(16).toImage());
    }
}

void TestMainWindow::a_control_made_later_wears_the_skin_at_once() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    QPushButton late;
    // The button is made after start-up and asks for the Print picture directly; its icon must be
    // set during this call.
    platform::SkinPictures::ask({{&late, platform::SkinPicture::Print}});
    QVERIFY(!late.icon().isNull());
    // asked_by reports which picture was requested for the widget, here Print.
    QVERIFY(platform::SkinPictures::asked_by(&late) == platform::SkinPicture::Print);
}

void TestMainWindow::switching_copies_category_cfg_once() {
    ShellFixture f;
    // Desk is copied from General, and its category.cfg is removed so the first switch has to copy
    // it in.
    f.add_group("Desk", "General");
    QFile::remove(f.program_folder + "Desk/category.cfg");
    QVERIFY(f.build());
    main_window = &f.main();
    f.switch_to("Desk");
    QCOMPARE(f.values().current_group, QString("Desk/"));
    QVERIFY(QFile::exists(f.program_folder + "Desk/category.cfg"));
    QFile cfg(f.program_folder + "Desk/category.cfg");
    // Writes content that no copy from General would contain, so an overwrite on a later switch
    // would show.
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.write("[runas]\nX1=Y\n");
    cfg.close();
    // Switching away and back must not copy category.cfg again, so the written content survives.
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
    // Clears the record so the first switch to Desk yields exactly the description notice.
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
    // Yes to that confirmation, whose default button is No; Desk's describe.txt is then deleted
    // while Floor keeps its own.
    Dialogs::answer_message(platform::Yes);
    f.switch_to("Desk");
    QCOMPARE(Dialogs::shown_of("message").last().caption, QString("Please confirm"));
    QCOMPARE(Dialogs::shown_of("message").last().default_button, int(platform::No));
    QVERIFY(!QFile::exists(f.program_folder + "Desk/describe.txt"));
    QVERIFY(QFile::exists(f.program_folder + "Floor/describe.txt"));
    Dialogs::clear();
    // With the file gone, switching to Desk shows no notice at all, while Floor still shows its
    // own description.
    f.switch_to("Desk");
    QCOMPARE(captions_of("modal"), QStringList());
    f.switch_to("Floor");
    QCOMPARE(captions_of("modal"), QStringList{"Floor Group Description"});
}

void TestMainWindow::group_without_database_falls_back_to_general_data() {
    // Each row is the queue of answers to the messages raised by switching to the broken group,
    // consumed in order.
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("No") << QList<int>{platform::No};
    QTest::newRow("Yes then Cancel") << QList<int>{platform::Yes, platform::Cancel};
}

void TestMainWindow::group_without_database_falls_back_to_general() {
    QFETCH(QList<int>, answers);
    ShellFixture f;
    // Creates Broken and an images subfolder but no database, so the group exists but cannot be
    // opened.
    QDir().mkpath(f.program_folder + "Broken/images");
    QVERIFY(f.build());
    main_window = &f.main();
    Dialogs::clear();
    // Answers are queued before the switch because the messages appear during switch_to.
    for (int a : answers)
        Dialogs::answer_message(a);
    f.switch_to("Broken");
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown[0].caption, QString("Corrupt Test Group"));
    QCOMPARE(shown[0].default_button, int(platform::No)); // Enter deletes nothing
    QCOMPARE(shown[0].text, f.program_folder +
                                "Broken/\nTest group is missing or is corrupted! Unable to "
                                "proceed!\nDo you want to delete this test group?\nWe suggest "
                                "you do to keep BRV clean.");
    // Whatever the answers, the group list, the current group and the open connection end up back
    // on General, and the Broken folder is left in place.
    QCOMPARE(f.control<QComboBox>("Form1", "cmbUse")->currentText(), QString("General"));
    QCOMPARE(f.values().current_group, QString("General/"));
    QVERIFY(f.session().ADOConnection1.is_open());
    QVERIFY(QFileInfo::exists(f.program_folder + "Broken")); // nothing deleted
    QVERIFY(!f.groups().ended());
}

void TestMainWindow::no_tests_messages_data() {
    // keys chooses between key tests and scenario questions; questions is how many rows to insert
    // before the check.
    QTest::addColumn<bool>("keys");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("new_enabled");
    QTest::newRow("5 keys") << true << 5
                            << "There are no Desk Key Tests defined.\nPlease create a Key Tests"
                            << true;
    // Two scenario questions are fewer than three, so the notice also explains that no test can be
    // created yet and New stays disabled.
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
    // Removing the description keeps its notice from showing during the switch and mixing with the
    // messages under test.
    QFile::remove(f.program_folder + "Desk/describe.txt");
    QVERIFY(f.build());
    main_window = &f.main();
    f.switch_to("Desk");
    // Inserts the given number of rows with names K0, K1 and so on (or S0, S1 and so on) into the
    // chosen table.
    for (int i = 0; i < questions; ++i)
        run_sql(f,
                keys ? QString("INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                               "('K%1','Ctrl+%1','A','B')")
                           .arg(i)
                     : QString("INSERT INTO tblScenarios (displayname,optiontype,scenario) VALUES "
                               "('S%1','M','x')")
                           .arg(i));
    Dialogs::clear();
    // Picking the type with its radio button reloads the list and raises the no-tests message.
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
    // Even with no tests the list keeps one row, and Run, Modify and Delete stay disabled.
    QCOMPARE(grid_rows(), 1);
}

void TestMainWindow::sorts_by_questions_numerically() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    // Numeric ordering gives 4, 7, 8, 25; a text sort would have put "25" before "4".
    main_window->findChild<QAction*>("optSortByPractices19")->trigger();
    QCOMPARE(column(TestListModel::Questions), (QStringList{"4", "7", "8", "25"}));
    main_window->findChild<QAction*>("optSortbyTestNameZA")->trigger();
    QCOMPARE(column(TestListModel::Name).first(), QString("Order entry basics"));
    main_window->findChild<QRadioButton*>("chkScenario")->click();
    QCOMPARE(column(TestListModel::Name),
             (QStringList{"Risk drill in order", "Morning decisions", "Chart reading"}));
    // test_name_exists matches case exactly: the lower-case name is not found.
    QVERIFY(main_window->test_name_exists("Chart reading"));
    QVERIFY(!main_window->test_name_exists("chart reading"));
}

void TestMainWindow::modify_routes_by_stored_set() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    // The stored set of "All order keys" sends Modify to the filter editor, and that of "Cancels
    // in order" to the choice editor.
    select_test("All order keys");
    button("btnModify")->click();
    QWidget* filter_editor = f.window("frmTestfilter");
    QVERIFY(filter_editor->isVisible());
    // The main window hides while an editor is open and shows again once the editor closes.
    QVERIFY(!main_window->isVisible());
    // Both editors are opened with tag 1.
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
    // Removes every test except key 1 from Desk, and cmbTestChange reloads the list, so one test
    // remains.
    run_sql(f, "DELETE * FROM tblTests WHERE key<>1");
    main_window->cmbTestChange();
    QCOMPARE(column(TestListModel::Name), QStringList{"Order entry basics"});
    Dialogs::clear();
    // Yes to the delete confirmation; deleting the last test then raises the no-tests message,
    // which is the second one shown.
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
    // Deleting a group is disabled while General is current and enabled once another group is.
    QVERIFY(!item->isEnabled());
    f.switch_to("Desk");
    QVERIFY(item->isEnabled());
    Dialogs::clear();
    // Ok answers the confirmation; the group then goes to Trash and the program returns to
    // General.
    Dialogs::answer_message(platform::Ok);
    item->trigger();
    QCOMPARE(Dialogs::shown_of("message")[0].text,
             QString("Are you sure you want to delete the \"Desk\" Test Group?\n\nWhen deleted the "
                     "group goes "
                     "to your Trash.\nYou can restore deleted groups from the Trash."));
    QCOMPARE(f.values().current_group, QString("General/"));
    QVERIFY(!item->isEnabled());
    QVERIFY(!QFileInfo::exists(f.program_folder + "Desk"));
    QVERIFY(!main_window->group_names().contains("Desk"));
    // Deleted groups land in the Trash under XDG_DATA_HOME with their database intact.
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") +
                              "/Trash/files/Desk/hotdrill.kbt"));
}

void TestMainWindow::hints_resize_and_addresses() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    Dialogs::clear();
    // The first trigger turns hints off and the second turns them back on, each with its own
    // message in order.
    main_window->findChild<QAction*>("ShowHints1")->trigger();
    QCOMPARE(Dialogs::shown_of("message")[0].text, QString("Popup hints now disabled"));
    QCOMPARE(Dialogs::shown_of("message")[0].caption, QString("Hints Disabled"));
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    // sendEvent returns true for the tooltip, so with hints off the event is taken before any
    // tooltip shows.
    QVERIFY(QApplication::sendEvent(f.window("frmDatasource"), &tip)); // swallowed everywhere
    main_window->findChild<QAction*>("ShowHints1")->trigger();
    QCOMPARE(Dialogs::shown_of("message")[1].text, QString("Popup hints now enabled"));

    main_window->show();
    // Asking for 300 by 200 is clamped to the minimum size, which is 500 wide and at least 250
    // high.
    main_window->resize(300, 200);
    // 500 by 250, or taller where the controls need it (see the layout test).
    QCOMPARE(main_window->size(), main_window->minimumSize());
    QCOMPARE(main_window->width(), 500);
    QVERIFY(main_window->height() >= 250);
    // update_address appends the version digits and flags to the given base as query parameters.
    QVERIFY(shell::update_address("https://x/brv/?", f.values().version_digits)
                .endsWith("V=20014&U=F&P=F"));
}

void TestMainWindow::enter_runs_the_selected_test_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("double_click");
    // runs is how many times runRequested must fire; a focused Delete button takes Enter itself,
    // so no run starts.
    QTest::addColumn<int>("runs");
    QTest::newRow("Enter in the test list") << "grdTests" << false << 1;
    QTest::newRow("double click on a row") << "grdTests" << true << 1;
    QTest::newRow("Enter in the group list") << "cmbUse" << false << 1;
    QTest::newRow("Enter on a radio button") << "chkScenario" << false << 1;
    QTest::newRow("Enter on Run Test") << "btnRun" << false << 1;
    // A focused button takes Enter itself.
    QTest::newRow("Enter on Delete") << "btnDelete" << false << 0;
}

void TestMainWindow::enter_runs_the_selected_test() {
    QFETCH(QString, focus);
    QFETCH(bool, double_click);
    QFETCH(int, runs);
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    select_test("Cancels in order");
    // Watches runRequested so each path can be counted; the signal carries the selected test row.
    QSignalSpy run(main_window, &MainWindow::runRequested);
    Dialogs::clear();
    // No is queued for the delete confirmation that Enter on Delete raises, so nothing is deleted.
    Dialogs::answer_message(platform::No);
    QWidget* control = main_window->findChild<QWidget*>(focus);
    control->setFocus();
    if (double_click) {
        // Aims at the Name cell of the current row, clicks once to focus the view, then
        // double-clicks the same point.
        const QRect row = grid()->visualRect(
            grid()->model()->index(grid()->currentIndex().row(), TestListModel::Name));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, row.center());
    } else {
        // Return with text "\r" is sent as press and release on the main window, as a keyboard
        // would.
        const Key enter{Qt::Key_Return, 0, "\r"};
        press(main_window, enter);
        release(main_window, enter);
    }
    QCOMPARE(run.count(), runs);
    if (runs)
        QCOMPARE(run[0][0].value<store::TestRow>().name, QString("Cancels in order"));
    else
        QCOMPARE(captions_of("message"), QStringList{"Confirm Delete Request"});
}

void TestMainWindow::tab_leaves_a_grid_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("next");
    // next is where focus must go after Tab; empty means only that the grid gives focus up.
    QTest::newRow("test list") << "Form1"
                               << "grdTests"
                               << "btnRun";
    QTest::newRow("results") << "frmReport"
                             << "lstReport" << QString();
}

void TestMainWindow::tab_leaves_a_grid() {
    QFETCH(QString, window);
    QFETCH(QString, grid);
    QFETCH(QString, next);
    ShellFixture f;
    QVERIFY(f.build());
    show_main(f);
    QWidget* w = f.window(window);
    w->show();
    auto* table = w->findChild<QTableView*>(grid);
    auto* cells = qobject_cast<QTableWidget*>(table);
    // A results table with no rows gets two, so a current cell exists and Tab could otherwise move
    // between cells.
    if (cells && cells->rowCount() == 0)
        cells->setRowCount(2);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));
    const Key tab{Qt::Key_Tab, 0, "\t"};
    press(w, tab);
    release(w, tab);
    // Tab leaves the grid instead of moving to its next cell.
    QVERIFY(w->focusWidget() != table);
    if (!next.isEmpty())
        QCOMPARE(w->focusWidget()->objectName(), next);
}

namespace {
// The title the window system shows for a window title the program sets.
struct ShownTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};
} // namespace

void TestMainWindow::titles_are_the_programs_own() {
    ShellFixture f;
    // Sets the application identity before build, so the titles below are checked against the
    // program's own name.
    shell::set_application_identity();
    QVERIFY(f.build());
    // Each non-empty title must come back from the platform's title formatting unchanged, so the
    // window system shows it without any added suffix.
    for (QWidget* w : f.windows->windows())
        if (!w->windowTitle().isEmpty())
            QCOMPARE(ShownTitle::formatWindowTitle(w->windowTitle(), " - "), w->windowTitle());
    QCOMPARE(ShownTitle::formatWindowTitle("Hints Enabled", " - "), QString("Hints Enabled"));
    QCOMPARE(f.main().windowTitle(), QString("Brevik 2.0 - General Key Tests"));
}

namespace {
// Alt+H opens the Help menu on its first item, "On This Screen"; what the status bar
// then shows is kept, and Escape closes the menu.
void open_help_menu(QString& shown) {
    // Alt and H together open the Help menu by its mnemonic.
    chord(main_window, {alt, letter('H')});
    QMenu* menu = main_window->findChild<QMenu*>("Help1");
    QTRY_VERIFY(menu->isVisible());
    // The status text is read while the menu is open, because it belongs to the active first item.
    shown = main_window->statusBar()->currentMessage();
    const Key escape{Qt::Key_Escape, 0, QString(QChar(27))};
    press(menu, escape);
    release(menu, escape);
    QTRY_VERIFY(!menu->isVisible());
}
} // namespace

void TestMainWindow::hints_off_silences_menu_status_lines() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    QStatusBar* status = main_window->statusBar();
    QString shown;
    open_help_menu(shown);
    QCOMPARE(shown, QString("Help on the Main screen"));
    // Clears the status bar so an old message cannot stand in for the silence expected with hints
    // off.
    status->clearMessage();
    // The first trigger turns hints off, so the Help item sets no status text; the second turns
    // them back on.
    main_window->findChild<QAction*>("ShowHints1")->trigger();
    open_help_menu(shown);
    QCOMPARE(shown, QString());
    main_window->findChild<QAction*>("ShowHints1")->trigger();
    open_help_menu(shown);
    QCOMPARE(shown, QString("Help on the Main screen"));
}

// The program's own start: the main window alone, then, once it has painted, every other
// window in start-up order, dressed, before the welcome notice shows.
void TestMainWindow::quick_start_builds_the_rest_after_the_first_paint() {
    ShellFixture f;
    // Reads the program's values from a command line naming the fixture's folder, as the program
    // does at start.
    const auto values = shell::program_values({"brevik", "--program-folder", f.program_folder});
    QVERIFY(values);
    ProgramWindows windows(*values);
    // build_main makes the main window only; the remaining windows, including the About box, come
    // after its first paint.
    QVERIFY(windows.build_main());
    QCOMPARE(windows.windows().size(), 1);
    const auto tops = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(tops.begin(), tops.end(),
                         [](QWidget* w) { return w->objectName() == "AboutBox"; }));
    Dialogs::clear();
    windows.main().show();
    // first_activation clears only after the deferred windows are built and dressed and the
    // welcome has shown.
    QTRY_VERIFY(!windows.values().first_activation);
    QVERIFY(windows.window("frmProgress")); // built on first use, after the others
    QStringList names;
    for (QWidget* w : windows.windows())
        names << w->objectName();
    // The deferred build gives the same window order as the full start-up build.
    QCOMPARE(names, (QStringList{"Form1", "frmReport", "frmTest", "frmKeys", "frmKeyedit",
                                 "frmTestedit", "frmTestfilter", "frmScenedit", "frmTestscen",
                                 "frmDatasource", "frmTestoptions", "frmKeycombo", "frmMsgbox",
                                 "AboutBox", "frmProgress"}));
    QCOMPARE(windows.window("frmDatasource")->font().family(), QString("Arial"));
    QCOMPARE(captions_of("modal"), QStringList{"Welcome to BRV 2.0"});
}

void TestMainWindow::layout_at_start_and_minimum_data() {
    QTest::addColumn<QSize>("asked");
    // An invalid size means no resize, so the start size is checked; 300 by 200 is clamped to the
    // minimum.
    QTest::newRow("start size") << QSize();
    QTest::newRow("minimum size") << QSize(300, 200);
}

// Dressed with the skin, at the start size and the smallest size the window allows: no
// control covers another, all lie inside the window, and the list shows three rows.
void TestMainWindow::layout_at_start_and_minimum() {
    QFETCH(QSize, asked);
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    if (asked.isValid())
        main_window->resize(asked);
    // The start size is 510 by 427; a smaller request leaves the window at its minimum size.
    QCOMPARE(main_window->size(), asked.isValid() ? main_window->minimumSize() : QSize(510, 427));
    // Lets pending layout work run before the geometry of the controls is read.
    QApplication::processEvents();
    QList<QWidget*> controls;
    for (const char* name : {"cmbUse", "chkKey", "chkScenario", "Image1", "grdTests", "btnRun",
                             "btnNew", "btnModify", "btnDelete", "btnExit"})
        controls << main_window->findChild<QWidget*>(name);
    // Maps each control's rectangle into main-window coordinates so that controls in different
    // parents compare directly.
    const auto frame = [](QWidget* w) { return QRect(w->mapTo(main_window, QPoint()), w->size()); };
    const QRect inside = frame(main_window->centralWidget());
    // Each control must lie inside the central widget and be at least as wide as its minimum size
    // hint; the inner loop checks each pair once, 45 pairs for the ten controls.
    for (int i = 0; i < controls.size(); ++i) {
        QVERIFY2(inside.contains(frame(controls[i])), qPrintable(controls[i]->objectName()));
        QVERIFY2(controls[i]->width() >= controls[i]->minimumSizeHint().width(),
                 qPrintable(controls[i]->objectName()));
        for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(
                !frame(controls[i]).intersects(frame(controls[j])),
                qPrintable(controls[i]->objectName() + " covers " + controls[j]->objectName()));
    }
    QVERIFY(grid_rows() >= 3);
    // The bottom of row 2, the third row, must fit inside the viewport, so three rows are fully
    // visible.
    QVERIFY(grid()->rowViewportPosition(2) + grid()->rowHeight(2) <= grid()->viewport()->height());
}

void TestMainWindow::delete_confirmations_keep_on_escape_and_enter_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("caption");
    // kept_by names the confirmation's default button, which keeps the item: No for tests and
    // questions, Cancel for groups.
    QTest::addColumn<QString>("kept_by");
    QTest::newRow("test") << "test"
                          << "Confirm Delete Request"
                          << "No";
    QTest::newRow("group") << "group"
                           << "Confirm Delete"
                           << "Cancel";
    QTest::newRow("question") << "question"
                              << "Confirm Delete"
                              << "No";
}

// Enter on a delete confirmation presses its default button, which keeps what was about
// to be deleted. The question list asks on Escape.
void TestMainWindow::delete_confirmations_keep_on_escape_and_enter() {
    QFETCH(QString, what);
    QFETCH(QString, caption);
    QFETCH(QString, kept_by);
    ShellFixture f;
    f.add_group("Desk", "General");
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    f.switch_to("Desk");
    Dialogs::clear();
    // Every confirmation is answered by Return on its focused control, or on the box itself, which
    // presses the default button.
    Dialogs::answer_message_by([](QDialog* box) {
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    // Snapshot of the list before the delete attempt, compared afterwards to show nothing was
    // removed.
    const QStringList tests = column(TestListModel::Name);
    QTableView* questions = nullptr;
    int question_rows = 0;
    if (what == "test") {
        button("btnDelete")->click();
    } else if (what == "group") {
        main_window->findChild<QAction*>("DeleteCategory1")->trigger();
    } else {
        // Key2 opens the question list; with row 0 selected and the grid focused, Escape on that
        // window asks to delete the question.
        main_window->findChild<QAction*>("Key2")->trigger();
        QWidget* list = f.window("frmKeys");
        questions = f.control<QTableView>("frmKeys", "grdCustom");
        QTRY_VERIFY(questions->isVisible());
        question_rows = questions->model()->rowCount();
        questions->selectRow(0);
        questions->setFocus();
        const Key escape{Qt::Key_Escape, 0, "\x1b"};
        press(list, escape);
        release(list, escape);
    }
    const auto shown = Dialogs::shown_of("message");
    // Exactly one confirmation appears, and both its recorded answer and its default button must
    // be the one that keeps.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, caption);
    QCOMPARE(shown[0].answer, kept_by);
    QCOMPARE(button_names(shown[0].default_button), kept_by);
    QCOMPARE(column(TestListModel::Name), tests);
    // The group, its database and, for the question row, the question count all remain as they
    // were.
    QCOMPARE(main_window->group_name(), QString("Desk"));
    QVERIFY(QFileInfo::exists(f.program_folder + "Desk/hotdrill.kbt"));
    if (questions)
        QCOMPARE(questions->model()->rowCount(), question_rows);
}

// Escape and the close box answer nothing on "Rename Test?": only Yes (rename) or No
// (save as a new test) decide what is written.
void TestMainWindow::rename_is_decided_by_yes_or_no_only() {
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    int row = 0;
    // Skips rows whose stored set starts with WHERE and takes the first other row, so Modify opens
    // the choice editor waited for below; if every row matches, the index passes the last row.
    while (row < grid_rows() &&
           test_support::listed_test(*main_window, row).tests.startsWith("WHERE"))
        ++row;
    grid()->selectRow(row);
    const QString old_name = test_support::test_cell(*main_window, row, TestListModel::Name);
    const int tests = grid_rows();
    button("btnModify")->click();
    QWidget* editor = f.window("frmTestedit");
    QTRY_VERIFY(editor->isVisible());
    auto* name = editor->findChild<QLineEdit*>("txtName");
    // Replaces the whole name so the edited test no longer matches its old name.
    name->selectAll();
    QTest::keyClicks(name, "Renamed drill");
    Dialogs::clear();
    bool open_after_escape = false;
    bool open_after_close_box = false;
    // Escape and then the close box each leave the box open, recorded after each attempt; Yes is
    // pressed only while it is still visible.
    Dialogs::answer_message_by([&](QDialog* box) {
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        open_after_escape = box->isVisible();
        box->close();
        open_after_close_box = box->isVisible();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text().remove('&') == "Yes" && box->isVisible())
                b->click();
    });
    editor->findChild<QPushButton*>("btnSave")->click();
    QCOMPARE(captions_of("message"), QStringList{"Rename Test?"});
    QVERIFY(open_after_escape);
    QVERIFY(open_after_close_box);
    QCOMPARE(Dialogs::shown_of("message")[0].answer, QString("Yes"));
    // Renaming keeps the row count: the edited test takes the new name, and the old name
    // disappears instead of a copy being added.
    QTRY_COMPARE(grid_rows(), tests);
    QVERIFY(column(TestListModel::Name).contains("Renamed drill"));
    QVERIFY(!column(TestListModel::Name).contains(old_name));
}

void TestMainWindow::menus_from_the_keyboard_start_at_their_first_item_data() {
    QTest::addColumn<QString>("menu");
    // The key and its modifiers are stored as int in the data rows and converted back in the test
    // slot.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+N: New") << "popNew" << int(Qt::Key_N) << int(Qt::AltModifier);
    QTest::newRow("Menu key on the test list") << "popSort" << int(Qt::Key_Menu) << 0;
}

// Opened from the keyboard, a pop-up menu has its first item active: Enter takes it.
void TestMainWindow::menus_from_the_keyboard_start_at_their_first_item() {
    QFETCH(QString, menu);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ShellFixture f;
    QVERIFY(f.build());
    main_window = &f.main();
    show_main(f);
    grid()->setFocus();
    // Sorting Z to A first means the first popSort item, which sorts by key ascending, causes a
    // visible change.
    main_window->findChild<QAction*>("optSortbyTestNameZA")->trigger();
    // Counts choice-editor requests; the first item of the New menu raises one.
    QSignalSpy edit(main_window, &MainWindow::choiceEditRequested);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // Alt goes down on its own before the key, as on a real keyboard, and is released last.
    if (mods & Qt::AltModifier)
        press(main_window, alt, mods);
    // N carries the text "n"; the Menu key has no text.
    const Key pressed{key, 0, key == Qt::Key_N ? "n" : ""};
    press(main_window, pressed, mods);
    if (key == Qt::Key_Menu) {
        // As the X11 platform follows the Menu key's press: a context menu asked from the
        // keyboard, at the pointer.
        const QPoint at(-100, -100);
        QWindow* window = main_window->windowHandle();
        // The request is not mouse-triggered and is placed at a point outside the window.
        QWindowSystemInterface::handleContextMenuEvent(window, false, window->mapFromGlobal(at), at,
                                                       {});
        // Delivers the queued context-menu event at once, before the key is released.
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    release(main_window, pressed, mods);
    if (mods & Qt::AltModifier)
        release(main_window, alt);
    auto* popup = main_window->findChild<QMenu*>(menu);
    QTRY_VERIFY(popup->isVisible());
    QTRY_VERIFY(popup->activeAction());
    // The active action must be the first in the menu, so Enter alone can take it.
    QCOMPARE(popup->activeAction(), popup->actions().constFirst());
    const Key enter{Qt::Key_Return, 0, "\r"};
    press(main_window, enter);
    release(main_window, enter);
    QTRY_VERIFY(!popup->isVisible());
    // Enter on New's first item opens the choice editor; Enter on the sort menu's first item
    // restores key order.
    if (menu == "popNew") {
        QCOMPARE(edit.count(), 1);
        QTRY_VERIFY(f.window("frmTestedit")->isVisible());
        f.window("frmTestedit")->close();
    } else {
        QCOMPARE(main_window->sort_order(), QString("key ASC"));
    }
}

// Creates the application object and runs each private slot in declaration order; the moc include
// is needed because the class with Q_OBJECT is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
