#include "store/GroupFolders.h"
#include "store/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TestGroupFolders : public QObject {
    Q_OBJECT
private slots:
    void lists_groups_without_reserved_or_files();
    void run_order_entries();
    void picture_paths_data();
    void picture_paths();
    void stored_picture_form();
    void program_folder_choice_and_seeding();
};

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
    QCOMPARE(read(cfg), QByteArray("[runas]\nX12=N\n"));
}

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
}

void TestGroupFolders::picture_paths() {
    QFETCH(QString, imagepath);
    QFETCH(QString, imagefile);
    QFETCH(int, status);
    QFETCH(QString, relative);
    QTemporaryDir dir;
    const QString images = dir.filePath("General/images/");
    touch(images + "chart.jpg");
    touch(images + "charts/chart.jpg");
    const store::PictureFile p = store::picture_file(images, imagepath, imagefile);
    QCOMPARE(int(p.status), status);
    if (p.status == store::PictureStatus::Found)
        QCOMPARE(p.path, relative.startsWith('/') ? relative : images + relative);
}

void TestGroupFolders::stored_picture_form() {
    QTemporaryDir dir;
    const QString images = dir.filePath("images/");
    const auto nested = store::stored_picture(images, images + "charts/daily/a.jpg");
    QCOMPARE(nested.imagepath, QString("ROOT\\charts\\daily\\"));
    QCOMPARE(nested.imagefile, QString("a.jpg"));
    QCOMPARE(store::stored_picture(images, images + "b.jpg").imagepath, QString("ROOT\\"));
}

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
    QCOMPARE(read(user + "General/hotdrill.kbt"), QByteArray("db"));
    touch(user + "welcome.rtf", "changed");
    QCOMPARE(store::choose_program_folder({"brevik"}, shipped), user);
    QCOMPARE(read(user + "welcome.rtf"), QByteArray("changed")); // seeded once only

    QVERIFY(QDir(user + "General").removeRecursively());
    QVERIFY(store::restore_general(user, shipped));
    QCOMPARE(read(user + "General/hotdrill.kbt"), QByteArray("db"));
    QVERIFY(!store::restore_general(user, shipped));
}

QTEST_GUILESS_MAIN(TestGroupFolders)
#include "tst_group_folders.moc"
