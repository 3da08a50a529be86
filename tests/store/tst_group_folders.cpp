/*
 * Tests how the store layer handles the program folder on disk. It covers listing group folders
 * while skipping reserved names and plain files, and reading and writing run-order entries. It
 * also covers resolving stored picture paths (refusing any that lead out of the images folder),
 * choosing and seeding the program folder, restoring missing shipped files, and copying a group
 * through a staging folder. A test that needs a process to die part-way through seeding reruns
 * this executable with --seed-and-crash; main sends that to seed_and_crash before any test starts,
 * and the parent then inspects what the killed child left behind. Faults are armed through
 * platform::FileFaults to fail or crash at the n-th copy or rename, and are disarmed right after
 * the call under test so that the checks see real file operations. Tests that seed set
 * XDG_DATA_HOME and unset BREVIK_PROGRAM_FOLDER, because choose_program_folder reads both.
 */
#include "platform/FileFaults.h"
#include "store/GroupFolders.h"
#include "store/ProgramFolder.h"
#include "support/FileTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace test_support;

namespace {
// Fills `shipped` with thirteen files; `shipped` must end in a slash because names are appended to
// it directly. Each file's content is its own path, so a tree comparison also catches a file
// copied to the wrong place. The crash test's rows 1, 7 and 13 are the first, middle and last of
// these thirteen copies.
QString make_shipped(const QString& shipped) {
    for (const char* file :
         {"welcome.rtf", "copyrt.rtf", "key.rtf", "Skins/Default/images/logo.jpg", "help/0.htm",
          "Reports/testrpt.htm", "Blank/hotdrill.kbt", "Blank/describe.txt", "Blank/category.cfg",
          "General/hotdrill.kbt", "General/describe.txt", "General/category.cfg",
          "Futures/hotdrill.kbt"})
        touch(shipped + file, QByteArray("shipped ") + file);
    return shipped;
}

// The child side of the interrupted first start: seeds the user folder below `data_home`
// and is killed at its n-th file copy.
int seed_and_crash(const QString& shipped, const QString& data_home, int nth) {
    // The environment is set in the child itself, before the choice, so that the default folder
    // lands below `data_home` and no override variable redirects it.
    qputenv("XDG_DATA_HOME", data_home.toUtf8());
    qunsetenv("BREVIK_PROGRAM_FOLDER");
    // The process dies at the nth copy. The return below is reached only if fewer than nth copies
    // happen, and the parent's CrashExit check then fails.
    platform::FileFaults::arm(nth, platform::FileFaults::Effect::Crash, platform::FileOp::Copy);
    store::choose_program_folder({"brevik"}, shipped);
    return 0;
}
} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class TestGroupFolders : public QObject {
    Q_OBJECT
private slots:
    void lists_groups_without_reserved_or_files();
    void run_order_entries();
    void picture_paths_data();
    void picture_paths();
    void stored_picture_form();
    void program_folder_choice_and_seeding();
    void interrupted_first_start_leaves_no_half_folder_data();
    void interrupted_first_start_leaves_no_half_folder();
    void missing_shipped_files_are_restored_never_overwritten();
    void copies_cut_short_inside_groups_are_removed();
    void group_copy_is_listed_only_when_complete_data();
    void group_copy_is_listed_only_when_complete();
};

// The reserved names are expected to be dropped in any letter case ("skins", "BLANK", "help").
// "Futures" is made as a plain file, so it is no group either. The result is sorted before
// comparing, so the listing order does not matter.
void TestGroupFolders::lists_groups_without_reserved_or_files() {
    QTemporaryDir dir;
    for (const char* d :
         {"General", "Trading desk", "skins", "Reports", "BLANK", "users", "History", "help"})
        QDir(dir.path()).mkdir(d);
    touch(dir.filePath("Futures"));
    QStringList groups = store::list_group_folders(dir.path());
    groups.sort();
    QCOMPARE(groups, QStringList({"General", "Trading desk"}));
}

// A missing file reads as "not in order". Writing false to a file that does not exist leaves it
// uncreated. Once the file exists, a false entry is kept as "X<key>=N" under [runas] rather than
// removed, so the file ends with exactly one entry.
void TestGroupFolders::run_order_entries() {
    QTemporaryDir dir;
    const QString cfg = dir.filePath("category.cfg");
    QVERIFY(!store::run_in_order(cfg, "12"));
    QVERIFY(store::write_run_order(cfg, "7", false));
    QVERIFY(!QFile::exists(cfg)); // "N" is never created
    QVERIFY(store::write_run_order(cfg, "12", true));
    QVERIFY(store::run_in_order(cfg, "12"));
    QVERIFY(store::write_run_order(cfg, "12", false));
    QVERIFY(!store::run_in_order(cfg, "12"));
    QCOMPARE(file_content(cfg), QByteArray("[runas]\nX12=N\n"));
}

// Stored paths use backslashes, and the "ROOT\" prefix stands for the images folder. Folder and
// file names are matched without regard to case, and the found path uses the spelling on disk:
// "ROOT\CHARTS\" with "Chart.JPG" yields charts/chart.jpg. Climbing with "..", a relative path
// without ROOT, and links leading out of the images folder are all refused. A link that stays
// inside is found, and its own path is kept.
void TestGroupFolders::picture_paths_data() {
    QTest::addColumn<QString>("imagepath");
    QTest::addColumn<QString>("imagefile");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("relative"); // below the images folder, or absolute
    const int none = int(store::PictureStatus::None), found = int(store::PictureStatus::Found),
              refused = int(store::PictureStatus::Refused);
    QTest::newRow("no picture") << ""
                                << "" << none << "";
    QTest::newRow("root") << "ROOT\\"
                          << "chart.jpg" << found << "chart.jpg";
    QTest::newRow("root sub") << "ROOT\\charts\\"
                              << "chart.jpg" << found << "charts/chart.jpg";
    QTest::newRow("root other case") << "ROOT\\CHARTS\\"
                                     << "Chart.JPG" << found << "charts/chart.jpg";
    QTest::newRow("absolute") << "/srv/pictures/"
                              << "a.bmp" << found << "/srv/pictures/a.bmp";
    QTest::newRow("escape") << "ROOT\\..\\..\\"
                            << "hotdrill.kbt" << refused << "";
    QTest::newRow("escape in name") << "ROOT\\"
                                    << "..\\secret.jpg" << refused << "";
    QTest::newRow("relative, not ROOT") << "charts\\"
                                        << "chart.jpg" << refused << "";
    QTest::newRow("link to a folder outside") << "ROOT\\out\\"
                                              << "secret.jpg" << refused << "";
    QTest::newRow("link to a file outside") << "ROOT\\charts\\"
                                            << "esc.jpg" << refused << "";
    QTest::newRow("link inside") << "ROOT\\alias\\"
                                 << "chart.jpg" << found << "alias/chart.jpg";
}

// The links are out -> outside/, charts/esc.jpg -> outside/secret.jpg, and alias -> charts. A
// fresh folder per row keeps each row's links apart. The path is compared only for Found rows,
// since the other statuses carry none.
void TestGroupFolders::picture_paths() {
    QFETCH(QString, imagepath);
    QFETCH(QString, imagefile);
    QFETCH(int, status);
    QFETCH(QString, relative);
    QTemporaryDir dir;
    const QString images = dir.filePath("General/images/");
    touch(images + "chart.jpg");
    touch(images + "charts/chart.jpg");
    touch(dir.filePath("outside/secret.jpg"));
    QVERIFY(QFile::link(dir.filePath("outside"), images + "out"));
    QVERIFY(QFile::link(dir.filePath("outside/secret.jpg"), images + "charts/esc.jpg"));
    QVERIFY(QFile::link(images + "charts", images + "alias"));
    const store::PictureFile p = store::picture_file(images, imagepath, imagefile);
    QCOMPARE(int(p.status), status);
    if (p.status == store::PictureStatus::Found)
        QCOMPARE(p.path, relative.startsWith('/') ? relative : images + relative);
}

// This is the reverse of picture_file: subfolders below the images folder are joined with
// backslashes after "ROOT\", with a trailing backslash, and the bare name goes to imagefile. A
// file directly inside the images folder gives just "ROOT\".
void TestGroupFolders::stored_picture_form() {
    QTemporaryDir dir;
    const QString images = dir.filePath("images/");
    const auto nested = store::stored_picture(images, images + "charts/daily/a.jpg");
    QCOMPARE(nested.imagepath, QString("ROOT\\charts\\daily\\"));
    QCOMPARE(nested.imagefile, QString("a.jpg"));
    QCOMPARE(store::stored_picture(images, images + "b.jpg").imagepath, QString("ROOT\\"));
}

// Each source of the folder is tried on its own: the command-line option, then the environment
// variable, then the default below XDG_DATA_HOME. Each is returned with a trailing slash. The
// default is seeded from `shipped` on its first choice only, so a later choice keeps the user's
// edited welcome.rtf.
void TestGroupFolders::program_folder_choice_and_seeding() {
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped/");
    touch(shipped + "General/hotdrill.kbt", "db");
    touch(shipped + "welcome.rtf", "{\\rtf1 hi}");
    qputenv("XDG_DATA_HOME", dir.filePath("home/share").toUtf8());
    qunsetenv("BREVIK_PROGRAM_FOLDER");

    QCOMPARE(
        store::choose_program_folder({"brevik", "--program-folder", dir.filePath("x")}, shipped),
        dir.filePath("x") + "/");
    qputenv("BREVIK_PROGRAM_FOLDER", dir.filePath("y").toUtf8());
    QCOMPARE(store::choose_program_folder({"brevik"}, shipped), dir.filePath("y") + "/");
    qunsetenv("BREVIK_PROGRAM_FOLDER");

    const QString user = store::choose_program_folder({"brevik"}, shipped);
    QCOMPARE(user, dir.filePath("home/share/brevik/"));
    QCOMPARE(file_content(user + "General/hotdrill.kbt"), QByteArray("db"));
    touch(user + "welcome.rtf", "changed");
    QCOMPARE(store::choose_program_folder({"brevik"}, shipped), user);
    QCOMPARE(file_content(user + "welcome.rtf"), QByteArray("changed")); // seeded once only

    // With the whole General folder gone, restoring reports it as the single entry "General". A
    // second run finds nothing missing and returns an empty list.
    QVERIFY(QDir(user + "General").removeRecursively());
    QCOMPARE(store::restore_shipped_files(user, shipped), QStringList{"General"});
    QCOMPARE(file_content(user + "General/hotdrill.kbt"), QByteArray("db"));
    QCOMPARE(store::restore_shipped_files(user, shipped), QStringList());
}

void TestGroupFolders::interrupted_first_start_leaves_no_half_folder_data() {
    QTest::addColumn<int>("nth");
    QTest::newRow("first file") << 1;
    QTest::newRow("middle file") << 7;
    QTest::newRow("last file") << 13;
}

// The child runs this same executable. Ten seconds bounds the wait for it to die at the armed
// copy.
void TestGroupFolders::interrupted_first_start_leaves_no_half_folder() {
    QFETCH(int, nth);
    QTemporaryDir dir;
    const QString shipped = make_shipped(dir.filePath("shipped/"));
    const QString data_home = dir.filePath("home/share");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--seed-and-crash", shipped, data_home, QString::number(nth)});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // No half-seeded folder may exist after the crash, whichever copy the child died at.
    QVERIFY(!QFileInfo::exists(data_home + "/brevik"));

    // The next start seeds afresh, completely, and tidies what the crash left.
    qputenv("XDG_DATA_HOME", data_home.toUtf8());
    qunsetenv("BREVIK_PROGRAM_FOLDER");
    // The next start seeds a complete copy equal to `shipped`. The listing of `data_home` then
    // shows that no staging leftovers from the crash remain beside it.
    QCOMPARE(store::choose_program_folder({"brevik"}, shipped), data_home + "/brevik/");
    QCOMPARE(tree(data_home + "/brevik"), tree(shipped));
    QCOMPARE(QDir(data_home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"brevik"});
}

// The user folder starts as a full copy, then loses files and folders; some come back and some
// stay away. Nothing the user has is overwritten: KEY.RTF keeps key.rtf from returning, and
// Reports/testrpt.htm keeps its own content.
void TestGroupFolders::missing_shipped_files_are_restored_never_overwritten() {
    QTemporaryDir dir;
    const QString shipped = make_shipped(dir.filePath("shipped/"));
    const QString user = dir.filePath("user/");
    QVERIFY(platform::copy_folder(shipped, user));
    // Lost by an earlier version's interrupted start, or turned off by the user.
    for (const char* file : {"welcome.rtf", "copyrt.rtf", "help/0.htm", "Blank/describe.txt",
                             "Blank/hotdrill.kbt", "General/hotdrill.kbt", "General/describe.txt"})
        QVERIFY(QFile::remove(user + file));
    QVERIFY(QDir(user + "Skins").removeRecursively());
    QVERIFY(QDir(user + "Futures").removeRecursively());
    // The user's own files, one of them in other letter case than the shipped name.
    QVERIFY(QFile::rename(user + "key.rtf", user + "KEY.RTF"));
    touch(user + "Reports/testrpt.htm", "the user's template");
    // The staging-folder name pattern is what restore_shipped_files tidies away.
    QVERIFY(QDir(user).mkdir(".brevik-copy-Xy12Zq")); // left by a crash

    const QStringList restored = store::restore_shipped_files(user, shipped);
    // The expected list is in code-point order, capitals first. welcome.rtf, Blank/describe.txt,
    // General/describe.txt and all of Futures stay missing.
    QCOMPARE(restored, QStringList({"Blank/hotdrill.kbt", "General/hotdrill.kbt",
                                    "Skins/Default/images/logo.jpg", "copyrt.rtf", "help/0.htm"}));
    for (const QString& file : restored)
        QCOMPARE(file_content(user + file), file_content(shipped + file));
    QCOMPARE(file_content(user + "Reports/testrpt.htm"), QByteArray("the user's template"));
    for (const char* file :
         {"welcome.rtf", "key.rtf", "Blank/describe.txt", "General/describe.txt", "Futures"})
        QVERIFY2(!QFile::exists(user + file), file);
    QVERIFY(!QFile::exists(user + ".brevik-copy-Xy12Zq"));
    // The message shortens entries under Blank, Skins and help to their folder name, while
    // General/hotdrill.kbt stays whole. The first three are names that list_group_folders treats
    // as reserved, and General is a group.
    QCOMPARE(store::restored_files_message(restored),
             QString("These files of the program were missing and have been restored from its "
                     "original copy:\nBlank/\nGeneral/hotdrill.kbt\nSkins/\ncopyrt.rtf\nhelp/"));
    // After a restore nothing is missing, and an empty list gives an empty message.
    QCOMPARE(store::restore_shipped_files(user, shipped), QStringList());
    QCOMPARE(store::restored_files_message({}), QString());
}

// Staging folders at any depth inside a group, including its images folder in either case, must
// go. Other hidden folders and the group's own files stay.
void TestGroupFolders::copies_cut_short_inside_groups_are_removed() {
    QTemporaryDir dir;
    const QString shipped = make_shipped(dir.filePath("shipped/"));
    const QString user = dir.filePath("user/");
    QVERIFY(platform::copy_folder(shipped, user));
    // What a kill during a picture copy or a settings copy leaves, in any group.
    const QStringList stale{"General/.brevik-copy-Ab12Cd/item",
                            "General/images/.brevik-copy-Ef34Gh/item",
                            "Desk/Images/.brevik-copy-Ij56Kl/item"};
    for (const QString& file : stale)
        touch(user + file, "half a picture");
    touch(user + "Desk/hotdrill.kbt", "desk");
    touch(user + "Desk/Images/.hidden-by-the-user/a.jpg", "kept");

    store::restore_shipped_files(user, shipped);
    // Each stale entry is checked through its parent path, the staging folder itself, so the whole
    // folder must be gone and not just the file inside it.
    for (const QString& file : stale)
        QVERIFY2(!QFileInfo::exists(QFileInfo(user + file).path()), qPrintable(file));
    QCOMPARE(file_content(user + "Desk/Images/.hidden-by-the-user/a.jpg"), QByteArray("kept"));
    QCOMPARE(file_content(user + "Desk/hotdrill.kbt"), QByteArray("desk"));
}

// `kind` is carried as an int because the data table holds it that way. A row with `nth` 0 arms
// nothing that fires.
void TestGroupFolders::group_copy_is_listed_only_when_complete_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("nth"); // 0: nothing fails
    QTest::newRow("sound") << int(platform::FileOp::Copy) << 0;
    QTest::newRow("disk full at the second file") << int(platform::FileOp::Copy) << 2;
    QTest::newRow("rename into place fails") << int(platform::FileOp::Rename) << 1;
}

// The source is named "blank" in lower case and is found as Blank, although Blank is never listed
// as a group.
void TestGroupFolders::group_copy_is_listed_only_when_complete() {
    QFETCH(int, kind);
    QFETCH(int, nth);
    QTemporaryDir dir;
    const QString program = dir.filePath("program/");
    touch(program + "General/hotdrill.kbt", "general");
    touch(program + "Blank/hotdrill.kbt", "blank");
    touch(program + "Blank/images/a.jpg", "picture");
    // A folder with the staging prefix is made before the copy. It is neither listed nor removed
    // by copy_group, so it stays visible in the failure count below.
    QVERIFY(QDir(program).mkdir(".brevik-copy-Ab12Cd")); // a copy in progress is no group
    QCOMPARE(store::list_group_folders(program), QStringList{"General"});
    QVERIFY(store::is_reserved_folder(".brevik-copy-Ab12Cd"));

    // Armed only around copy_group, so the listing and tree reads that follow use real file
    // operations.
    platform::FileFaults::arm(nth, platform::FileFaults::Effect::Fail, platform::FileOp(kind));
    const platform::Result result = store::copy_group(program, "blank", "Desk");
    platform::FileFaults::disarm();
    QStringList groups = store::list_group_folders(program);
    groups.sort();
    if (nth == 0) {
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(groups, QStringList({"Desk", "General"}));
        QCOMPARE(tree(program + "Desk"), tree(program + "Blank"));
    } else {
        // Both failing rows expect this text, including the rename row, so an armed Fail with no
        // error number reports it.
        QVERIFY(result.error.contains("No space left on device"));
        QCOMPARE(groups, QStringList{"General"});
        // Three entries remain: Blank, General and the folder made above. The failed copy left
        // neither Desk nor its own staging folder.
        QCOMPARE(
            QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            3); // Blank, General and the other copy's staging folder
    }
}

// QCoreApplication is built first so that arguments() is filled. Exactly five arguments starting
// with --seed-and-crash make this run the child of the crash test instead of the tests.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == "--seed-and-crash")
        return seed_and_crash(args[2], args[3], args[4].toInt());
    TestGroupFolders test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_group_folders.moc"
