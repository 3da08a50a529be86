// Installs the build into a fresh prefix, as a package or `cmake --install` would, and
// checks what a desktop finds there and that the installed program works from it.

#include "platform/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLibrary>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString app_id = QStringLiteral("com.example.brevik");

struct Run {
    int exit_code = -1;
    QString output;
};

// Output and errors come back merged. A timeout returns the default Run, with exit code -1 and
// empty output, and a crash also reports -1.
Run run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

// Reads key=value lines, splitting at the first "=" and skipping comment lines; a missing file
// gives an empty map. Keys from every section go into one map, so a key repeated later overwrites
// an earlier value.
QMap<QString, QString> desktop_entry(const QString& file) {
    QMap<QString, QString> keys;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
        if (line.contains('=') && !line.startsWith('#'))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    return keys;
}

} // namespace

class TestInstallTree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installed_files_data();
    void installed_files();
    void desktop_entry_is_valid();
    void metainfo_is_valid();
    void installed_modules_load();
    void installed_program_seeds_from_its_shipped_folder();
    void window_icon_is_the_launcher_icon();

private:
    QString path(const QString& relative) const { return m_prefix.filePath(relative); }
    QTemporaryDir m_prefix;
};

// Installs once into a fresh prefix, and every test reads that one tree.
void TestInstallTree::initTestCase() {
    QVERIFY(m_prefix.isValid());
    const Run install = run(QStringLiteral(CMAKE_COMMAND),
                            {"--install", QStringLiteral(BUILD_DIR), "--prefix", m_prefix.path()});
    QVERIFY2(install.exit_code == 0, qPrintable(install.output));
}

void TestInstallTree::installed_files_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("icon_size");
    QTest::newRow("program") << "bin/brevik" << 0;
    QTest::newRow("charts module") << "lib/brevik/libbrevik_charts.so" << 0;
    QTest::newRow("print module") << "lib/brevik/libbrevik_print.so" << 0;
    QTest::newRow("group General") << "share/brevik/General/hotdrill.kbt" << 0;
    QTest::newRow("template Blank") << "share/brevik/Blank/hotdrill.kbt" << 0;
    QTest::newRow("report template") << "share/brevik/Reports/testrpt.htm" << 0;
    QTest::newRow("help") << "share/brevik/help/1.htm" << 0;
    QTest::newRow("desk migrations") << "share/brevik-desk/001_desk.sql" << 0;
    QTest::newRow("desktop entry") << "share/applications/" + app_id + ".desktop" << 0;
    QTest::newRow("metainfo") << "share/metainfo/" + app_id + ".metainfo.xml" << 0;
    QTest::newRow("mime type") << "share/mime/packages/" + app_id + ".xml" << 0;
    QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/" + app_id + ".svg" << 0;
    // Only the PNG rows carry a size, which installed_files then checks against the image.
    for (const int size : {48, 128, 256})
        QTest::newRow(qPrintable(QString("icon %1").arg(size)))
            << QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(app_id) << size;
}

void TestInstallTree::installed_files() {
    QFETCH(QString, file);
    QFETCH(int, icon_size);
    const QFileInfo info(path(file));
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(file));
    if (file.startsWith("bin/"))
        QVERIFY(info.isExecutable());
    if (icon_size) {
        QImageReader reader(info.filePath());
        // Reads the size from the file header before decoding the image.
        QCOMPARE(reader.size(), QSize(icon_size, icon_size));
        const QImage image = reader.read();
        // Drawn, not blank: the corners are transparent, the middle is not.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QVERIFY(qAlpha(image.pixel(icon_size / 2, icon_size / 2)) > 0);
    }
}

void TestInstallTree::desktop_entry_is_valid() {
    const QString file = path("share/applications/" + app_id + ".desktop");
    const Run check = run("desktop-file-validate", {file});
    QVERIFY2(check.exit_code == 0, qPrintable(check.output));
    // Checked as well as the exit code, so any report containing "error" fails the test.
    QVERIFY2(!check.output.contains("error"), qPrintable(check.output));
    const auto keys = desktop_entry(file);
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"})
        QVERIFY2(!keys.value(key).isEmpty(), key);
    QCOMPARE(keys.value("Categories"), "Education;Office;");
    // The launcher starts the installed program and shows the installed icon.
    QVERIFY(QFileInfo(path("bin/" + keys.value("Exec").section(' ', 0, 0))).isExecutable());
    QVERIFY(
        QFile::exists(path("share/icons/hicolor/scalable/apps/" + keys.value("Icon") + ".svg")));
    // A double click on a group archive starts the program with the file.
    QCOMPARE(keys.value("MimeType"), "application/x-brevik-group;");
    QCOMPARE(keys.value("Exec"), "brevik %f");
    QFile mime(path("share/mime/packages/" + app_id + ".xml"));
    QVERIFY(mime.open(QIODevice::ReadOnly));
    const QString types = QString::fromUtf8(mime.readAll());
    QVERIFY(types.contains("<mime-type type=\"application/x-brevik-group\">"));
    QVERIFY(types.contains("<glob pattern=\"*.brevikgroup\"/>"));
}

void TestInstallTree::metainfo_is_valid() {
    const QString file = path("share/metainfo/" + app_id + ".metainfo.xml");
    // Validates without network checks but with pedantic rules, so even minor issues fail the
    // test.
    const Run check = run("appstreamcli", {"validate", "--no-net", "--pedantic", file});
    QVERIFY2(check.exit_code == 0, qPrintable(check.output));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains("<launchable type=\"desktop-id\">" + app_id + ".desktop</launchable>"));
    // The metainfo must list a release for this build's version.
    QVERIFY(text.contains("<release version=\"" BREVIK_VERSION "\""));
}

// The modules load from the installed tree with what they link, and offer their function.
void TestInstallTree::installed_modules_load() {
    for (const auto& [module, function] :
         {std::pair{"lib/brevik/libbrevik_charts.so", "brevik_make_progress_charts"},
          std::pair{"lib/brevik/libbrevik_print.so", "brevik_print_html"}}) {
        QLibrary library(path(QLatin1String(module)));
        // resolve loads the library from the installed tree with what it links. On failure
        // errorString says which part went wrong.
        QVERIFY2(library.resolve(function), qPrintable(library.errorString()));
    }
}

// The installed program, started from an unrelated folder with an empty home, makes the
// user's program folder as a copy of the shipped folder under its own prefix.
void TestInstallTree::installed_program_seeds_from_its_shipped_folder() {
    QTemporaryDir home;
    // The marker exists only in this prefix's shipped folder, so finding it in the user folder
    // proves the copy was made from this installed tree.
    QFile marker(path("share/brevik/installed-copy.txt"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Without this variable, only the default location under XDG_DATA_HOME decides where the
    // program folder goes.
    env.remove("BREVIK_PROGRAM_FOLDER");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(path("bin/brevik"), {});
    QVERIFY(p.waitForStarted());
    const QString user_folder = home.filePath("data/brevik/");
    // The program locks its folder once the folder is ready, before any window.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(user_folder + ".brevik.lock"), 20000);
    QVERIFY(QFile::exists(user_folder + "installed-copy.txt"));
    QVERIFY(QFile::exists(user_folder + "General/hotdrill.kbt"));
    // Still running after making the folder, then killed, since this test only checks the copy.
    QCOMPARE(p.state(), QProcess::Running);
    p.kill();
    p.waitForFinished();
}

void TestInstallTree::window_icon_is_the_launcher_icon() {
    const QIcon icon = platform::program_icon();
    for (const int size : {48, 128, 256}) {
        const QImage installed(
            path(QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(app_id)));
        QVERIFY(!installed.isNull());
        // Each size of the program's icon must match the installed PNG pixel for pixel, after
        // conversion to the PNG's image format.
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(installed.format()), installed);
    }
}

QTEST_MAIN(TestInstallTree)
#include "tst_install_tree.moc"
