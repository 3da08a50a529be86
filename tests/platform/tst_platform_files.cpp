#include "platform/FileFaults.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/RtfToHtml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

namespace {
void write_file(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestPlatformFiles : public QObject {
    Q_OBJECT
private slots:
    void profile_reads_and_writes_without_case();
    void profile_missing_file_reads_defaults_and_write_creates_it();
    void profile_never_rewrites_a_file_it_could_not_read();
    void profile_keeps_bytes_it_does_not_change();
    void resolve_path_ignores_case();
    void copy_folder_keeps_both_files_on_clash();
    void recycle_without_data_folder_leaves_nothing_behind();
    void rtf_fixture_converts();
};

void TestPlatformFiles::profile_reads_and_writes_without_case() {
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    write_file(path, "; comment\n[RunAs]\nx12=Y\n\n[other]\nkey=1\n");
    platform::ProfileFile cfg(path);
    QCOMPARE(cfg.read_string("runas", "X12", "N"), QString("Y"));
    QCOMPARE(cfg.read_string("runas", "X13", "N"), QString("N"));
    QVERIFY(cfg.write_string("runas", "X13", "Y"));
    QVERIFY(cfg.write_string("RUNAS", "X12", "N"));
    const QByteArray saved = read_file(path);
    QCOMPARE(saved, QByteArray("; comment\n[RunAs]\nx12=N\nX13=Y\n\n[other]\nkey=1\n"));
    QCOMPARE(platform::ProfileFile(path).read_string("runas", "x13", "N"), QString("Y"));
}

void TestPlatformFiles::profile_missing_file_reads_defaults_and_write_creates_it() {
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    platform::ProfileFile cfg(path);
    QCOMPARE(cfg.read_string("runas", "X1", "N"), QString("N"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(cfg.write_string("runas", "X1", "Y"));
    QCOMPARE(read_file(path), QByteArray("[runas]\nX1=Y\n"));
}

void TestPlatformFiles::profile_never_rewrites_a_file_it_could_not_read() {
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    write_file(path, "[runas]\nX1=Y\nX2=Y\n");
    platform::FileFaults::arm(1, platform::FileFaults::Effect::Fail, platform::FileOp::Read,
                              EACCES); // as a file of mode 200 reads
    platform::ProfileFile cfg(path);
    platform::FileFaults::disarm();
    QCOMPARE(cfg.read_string("runas", "X1", "N"), QString("N"));
    QVERIFY(!cfg.write_string("runas", "X3", "Y"));
    QCOMPARE(read_file(path), QByteArray("[runas]\nX1=Y\nX2=Y\n"));
}

void TestPlatformFiles::profile_keeps_bytes_it_does_not_change() {
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    // Latin-1 comment, a CRLF line and a stray invalid byte in a value.
    const QByteArray before = "; Kurse f\xfcr H\xe4ndler\r\n[runas]\r\nX1=Y\r\nX2=\xff\nX3=N\n";
    write_file(path, before);
    platform::ProfileFile cfg(path);
    QVERIFY(cfg.write_string("runas", "X3", "Y"));
    QVERIFY(cfg.write_string("runas", "X1", "N"));
    QCOMPARE(read_file(path),
             QByteArray("; Kurse f\xfcr H\xe4ndler\r\n[runas]\r\nX1=N\r\nX2=\xff\nX3=Y\n"));
}

void TestPlatformFiles::resolve_path_ignores_case() {
    QTemporaryDir dir;
    write_file(dir.filePath("Skins/Default/images/logo.jpg"), "x");
    QCOMPARE(platform::resolve_path(dir.path(), "skins\\default\\IMAGES\\logo.jpg"),
             dir.path() + "/Skins/Default/images/logo.jpg");
    QVERIFY(platform::path_exists(dir.path(), "SKINS/default/images/LOGO.JPG"));
    QCOMPARE(platform::resolve_path(dir.path(), "Skins/new.txt"), dir.path() + "/Skins/new.txt");
    QVERIFY(!platform::path_exists(dir.path(), "Skins/new.txt"));
}

void TestPlatformFiles::copy_folder_keeps_both_files_on_clash() {
    QTemporaryDir dir;
    write_file(dir.filePath("Blank/describe.txt"), "template");
    write_file(dir.filePath("Blank/images/charts/a.jpg"), "picture");
    write_file(dir.filePath("New/describe.txt"), "already here");
    QVERIFY(platform::copy_folder(dir.filePath("Blank"), dir.filePath("New")));
    QCOMPARE(read_file(dir.filePath("New/describe.txt")), QByteArray("already here"));
    QCOMPARE(read_file(dir.filePath("New/describe (2).txt")), QByteArray("template"));
    QCOMPARE(read_file(dir.filePath("New/images/charts/a.jpg")), QByteArray("picture"));
}

void TestPlatformFiles::recycle_without_data_folder_leaves_nothing_behind() {
    QTemporaryDir home;
    QTemporaryDir work;
    const QString data_home = home.filePath("missing/share");
    qputenv("HOME", home.path().toUtf8()); // same file system as the victim
    qputenv("XDG_DATA_HOME", data_home.toUtf8());
    QDir::setCurrent(work.path());
    const QString victim = work.filePath("group");
    write_file(victim + "/describe.txt", "x");

    QVERIFY(platform::recycle_file(victim));
    QVERIFY(!QFileInfo::exists(victim));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFileInfo::exists(data_home + "/Trash/files/group/describe.txt"));
    QVERIFY(!platform::recycle_file(victim)); // gone already
}

void TestPlatformFiles::rtf_fixture_converts() {
    const QByteArray rtf = read_file(qEnvironmentVariable("BREVIK_TEST_DATA") + "/notice.rtf");
    QVERIFY(platform::looks_like_rtf(rtf));
    const QString html = platform::rtf_to_html(rtf);
    QVERIFY(html.contains("font-weight:bold\"") || html.contains("font-weight:bold;"));
    QVERIFY(html.contains(QRegularExpression("font-weight:bold[^>]*>bold</span>")));
    QVERIFY(html.contains(QRegularExpression("color:#ff0000[^>]*>red text</span>")));
    QVERIFY(html.contains(QRegularExpression("font-style:italic[^>]*>italic</span>")));
    QVERIFY(html.contains(QString("Price ") + QChar(0x20AC) + " 12"));
    QVERIFY(html.contains(QString("Pi ") + QChar(0x03C0) + " end"));
    QVERIFY(!html.contains("? end"));
    QVERIFY(html.contains(QRegularExpression(
        "text-decoration:underline;font-size:16pt;font-family:'Courier New'\">big under")));
    QVERIFY(!html.contains("Arial;"));
    QVERIFY(!html.contains("red255"));
    QCOMPARE(html.count("<p "), 3);
}

QTEST_APPLESS_MAIN(TestPlatformFiles)
#include "tst_platform_files.moc"
