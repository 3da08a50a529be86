/*
 * Tests the platform file layer against real files in temporary folders: settings read and written
 * by ProfileFile, whole-file writes by write_lines, path lookup without case, folder copies,
 * moving items to the desktop Trash and refusing pipes. Failures come from FileFaults, armed just
 * before the call it is to break and disarmed after, and from a FileSizeLimit that lives only
 * inside a block so the disk has room again afterwards. After a failed write the folder's listing
 * is compared with one taken before, so a failed write must leave the file as it was and nothing
 * beside it.
 */
#include "platform/FileFaults.h"
#include "platform/FileOps.h"
#include "platform/NoticeFile.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/RtfToHtml.h"
#include "platform/TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/FileTree.h"
#include "platform/Trash.h"
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <memory>
#include <sys/stat.h>

namespace {
// Creates the parent folders first, since several checks write into nested paths that do not exist
// yet.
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
    void profile_write_is_complete_or_nothing_data();
    void profile_write_is_complete_or_nothing();
    void profile_write_through_a_link_replaces_its_file();
    void text_write_on_a_full_disk_keeps_the_old_file();
    void profile_leftover_temporary_file_is_removed_unread_data();
    void profile_leftover_temporary_file_is_removed_unread();
    void profile_refuses_a_file_over_the_size_limit_data();
    void profile_refuses_a_file_over_the_size_limit();
    void resolve_path_ignores_case();
    void copy_folder_keeps_both_files_on_clash();
    void recycle_without_data_folder_leaves_nothing_behind();
    void trash_keeps_items_whose_names_are_too_long_for_it();
    void failed_trash_stops_and_leaves_the_item_data();
    void failed_trash_stops_and_leaves_the_item();
    void pipes_are_refused_without_waiting();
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
    // Section and key match ignoring case: RUNAS finds [RunAs] and X12 rewrites x12 in place
    // keeping its spelling, while the new key X13 goes after the last key of its section, before
    // the blank line; the comment and the other section stay byte for byte.
    QCOMPARE(saved, QByteArray("; comment\n[RunAs]\nx12=N\nX13=Y\n\n[other]\nkey=1\n"));
    QCOMPARE(platform::ProfileFile(path).read_string("runas", "x13", "N"), QString("Y"));
}

void TestPlatformFiles::profile_missing_file_reads_defaults_and_write_creates_it() {
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    platform::ProfileFile cfg(path);
    QCOMPARE(cfg.read_string("runas", "X1", "N"), QString("N"));
    // Reading a missing file gives the default and creates nothing; only the write creates it,
    // with the section spelt as the caller gave it.
    QVERIFY(!QFile::exists(path));
    QVERIFY(cfg.write_string("runas", "X1", "Y"));
    QCOMPARE(read_file(path), QByteArray("[runas]\nX1=Y\n"));
}

void TestPlatformFiles::profile_never_rewrites_a_file_it_could_not_read() {
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    write_file(path, "[runas]\nX1=Y\nX2=Y\n");
    // Armed only around the constructor, so its read of the file fails with EACCES while the later
    // calls run without faults.
    platform::FileFaults::arm(1, platform::FileFaults::Effect::Fail, platform::FileOp::Read,
                              EACCES); // as a file of mode 200 reads
    platform::ProfileFile cfg(path);
    platform::FileFaults::disarm();
    QCOMPARE(cfg.read_string("runas", "X1", "N"), QString("N"));
    // A profile whose read failed refuses the write, so the file keeps its lines although the
    // defaults reported differ from what it holds.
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
    // Only the two values change: the Latin-1 comment, the CRLF ending of X1's line and the
    // invalid byte of X2 are written back as read.
    QCOMPARE(read_file(path),
             QByteArray("; Kurse f\xfcr H\xe4ndler\r\n[runas]\r\nX1=N\r\nX2=\xff\nX3=Y\n"));
}

void TestPlatformFiles::profile_write_is_complete_or_nothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    // full exceeds a file size limit, which the system reports as File too large; the armed write
    // and rename faults are expected to report no space; folder puts a directory where the
    // settings file would be.
    QTest::newRow("disk full while writing") << "full"
                                             << "File too large";
    QTest::newRow("write refused") << "write"
                                   << "No space left on device";
    QTest::newRow("rename into place fails") << "rename"
                                             << "No space left on device";
    QTest::newRow("the file turned into a folder") << "folder"
                                                   << "Is a directory";
}

// Whatever step fails, the settings stay as they were, the reason is given and no
// temporary file is left beside them.
void TestPlatformFiles::profile_write_is_complete_or_nothing() {
    using platform::FileFaults;
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    const QByteArray before = "[runas]\nX1=Y\nX2=Y\n";
    if (fault == "folder")
        QVERIFY(QDir().mkpath(path + "/inside"));
    else
        write_file(path, before);
    const QStringList tree_before = test_support::tree(dir.path());
    platform::ProfileFile cfg(path);
    if (fault == "write")
        FileFaults::arm(1, FileFaults::Effect::Fail, platform::FileOp::Write);
    if (fault == "rename")
        FileFaults::arm(1, FileFaults::Effect::Fail, platform::FileOp::Rename);
    platform::Result written;
    {
        // Created inside the block so the limit ends with it, before disarm and the retry.
        // before.size() - 4 is 14 bytes, less than the 23 bytes the settings need once X3=Y is
        // added.
        std::optional<test_support::FileSizeLimit> full;
        if (fault == "full")
            full.emplace(before.size() - 4);
        written = cfg.write_string("runas", "X3", "Y");
    }
    FileFaults::disarm();
    QVERIFY(!written);
    // The error must carry both the system's reason and the file's name.
    QVERIFY2(written.error.contains(reason) && written.error.contains("category.cfg"),
             qPrintable(written.error));
    QCOMPARE(test_support::tree(dir.path()), tree_before);
    // Once the disk has room again, the same object writes.
    if (fault != "folder") {
        QVERIFY(cfg.write_string("runas", "X3", "Y"));
        QCOMPARE(read_file(path), before + "X3=Y\n");
    }
}

// A report page written on a full disk fails and leaves the earlier page whole, with
// nothing beside it.
void TestPlatformFiles::text_write_on_a_full_disk_keeps_the_old_file() {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.htm");
    write_file(path, "earlier\n");
    // Smaller than Qt's write buffer: the failed write is the one made on closing.
    const QStringList lines(200, QStringLiteral("<tr><td>Buy</td><td>1.234</td></tr>"));
    bool written = true;
    {
        test_support::FileSizeLimit full(1000);
        written = platform::write_lines(path, lines);
    }
    QVERIFY(!written);
    QCOMPARE(read_file(path), QByteArray("earlier\n"));
    // Only the report is left in the folder, hidden entries included, so the failed write left no
    // temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"report.htm"});
    QVERIFY(platform::write_lines(path, lines));
    QCOMPARE(read_file(path).count('\n'), 200);
}

// Settings kept elsewhere through a link stay there, and so does the link.
void TestPlatformFiles::profile_write_through_a_link_replaces_its_file() {
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath("shared/category.cfg");
    write_file(elsewhere, "[runas]\nX1=Y\n");
    const QString path = dir.filePath("Desk/category.cfg");
    QDir().mkpath(dir.filePath("Desk"));
    QVERIFY(QFile::link(elsewhere, path));
    QVERIFY(platform::ProfileFile(path).write_string("runas", "X2", "Y"));
    // After the write through the link, the link is still a link, the target holds the new key and
    // its folder has no other file, hidden or not.
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(read_file(elsewhere), QByteArray("[runas]\nX1=Y\nX2=Y\n"));
    QCOMPARE(QDir(dir.filePath("shared")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"category.cfg"});
}

void TestPlatformFiles::profile_leftover_temporary_file_is_removed_unread_data() {
    QTest::addColumn<bool>("settings_exist");
    QTest::newRow("beside the settings") << true;
    QTest::newRow("settings never written") << false;
}

// A write cut short between the temporary file and its rename leaves the temporary file;
// it may be anything from empty to complete, so it is thrown away, never read.
void TestPlatformFiles::profile_leftover_temporary_file_is_removed_unread() {
    QFETCH(bool, settings_exist);
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    if (settings_exist)
        write_file(path, "[runas]\nX1=N\n");
    // The leftover holds an X9 and a different X1, so reading it would show in the values checked
    // below.
    write_file(path + ".Ab12Cd", "[runas]\nX1=Y\nX9=Y\n");
    write_file(path + ".bak", "[runas]\nX9=Y\n"); // the user's own copy stays
    platform::ProfileFile cfg(path);
    // X9 reads as the default and X1 as the settings file's N, or the default when there is none,
    // proving nothing came from the leftover; removing it reports no error.
    QCOMPARE(cfg.read_string("runas", "X9", "N"), QString("N"));
    QCOMPARE(cfg.read_string("runas", "X1", "none"), QString(settings_exist ? "N" : "none"));
    QVERIFY(!QFileInfo::exists(path + ".Ab12Cd"));
    QVERIFY(QFileInfo::exists(path + ".bak"));
    QCOMPARE(cfg.error(), QString());
}

void TestPlatformFiles::profile_refuses_a_file_over_the_size_limit_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the limit") << qint64(1024 * 1024) << true;
    QTest::newRow("one byte over") << qint64(1024 * 1024 + 1) << false;
    QTest::newRow("200 MB") << qint64(200) * 1024 * 1024 << false;
}

// However large the file, reading it costs no more than the limit; a file over it is
// refused with the reason, and never replaced by the little that was read.
void TestPlatformFiles::profile_refuses_a_file_over_the_size_limit() {
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    const QByteArray head = "[runas]\nX1=Y\n";
    QByteArray content = head;
    // Real content is built only up to 2 MB even for the 200 MB row, then cut to the row's size
    // when that is smaller.
    while (content.size() < qMin<qint64>(size, 2 * 1024 * 1024))
        content += "; padding\n";
    content.truncate(qMin<qint64>(size, content.size()));
    write_file(path, content);
    QVERIFY(QFile::resize(path, size)); // the rest of a big one is a hole of zeros
    platform::ProfileFile cfg(path);
    // At 1024 * 1024 bytes the key is read; one byte more and the whole file is refused, the
    // default returned and the write fails.
    QCOMPARE(cfg.read_string("runas", "X1", "N"), QString(read ? "Y" : "N"));
    const platform::Result written = cfg.write_string("runas", "X2", "Y");
    QCOMPARE(bool(written), read);
    if (read)
        return;
    // The refusal names the limit and the file, and the failed write returns the same error the
    // object keeps.
    QVERIFY2(cfg.error().contains("larger than 1 MB") && cfg.error().contains("category.cfg"),
             qPrintable(cfg.error()));
    QCOMPARE(written.error, cfg.error());
    // The oversized file keeps its full size and its first line, so it was not rewritten from the
    // part that was read.
    QCOMPARE(QFileInfo(path).size(), size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(head.size()), head);
}

void TestPlatformFiles::resolve_path_ignores_case() {
    QTemporaryDir dir;
    write_file(dir.filePath("Skins/Default/images/logo.jpg"), "x");
    // Backslashes are taken as separators and each part is matched to the existing entry whatever
    // its case, giving the spelling on disk.
    QCOMPARE(platform::resolve_path(dir.path(), "skins\\default\\IMAGES\\logo.jpg"),
             dir.path() + "/Skins/Default/images/logo.jpg");
    QVERIFY(platform::path_exists(dir.path(), "SKINS/default/images/LOGO.JPG"));
    // A name with no match is kept as written, so the path of a file not yet made can be resolved.
    QCOMPARE(platform::resolve_path(dir.path(), "Skins/new.txt"), dir.path() + "/Skins/new.txt");
    QVERIFY(!platform::path_exists(dir.path(), "Skins/new.txt"));
}

void TestPlatformFiles::copy_folder_keeps_both_files_on_clash() {
    QTemporaryDir dir;
    write_file(dir.filePath("Blank/describe.txt"), "template");
    write_file(dir.filePath("Blank/images/charts/a.jpg"), "picture");
    write_file(dir.filePath("New/describe.txt"), "already here");
    // On a clash the existing file stays and the copy gets " (2)" before its extension; nested
    // folders are copied whole.
    QVERIFY(platform::copy_folder(dir.filePath("Blank"), dir.filePath("New")));
    QCOMPARE(read_file(dir.filePath("New/describe.txt")), QByteArray("already here"));
    QCOMPARE(read_file(dir.filePath("New/describe (2).txt")), QByteArray("template"));
    QCOMPARE(read_file(dir.filePath("New/images/charts/a.jpg")), QByteArray("picture"));
}

void TestPlatformFiles::recycle_without_data_folder_leaves_nothing_behind() {
    QTemporaryDir home;
    QTemporaryDir work;
    // XDG_DATA_HOME names a folder that does not exist, so recycling has to create the Trash
    // there.
    const QString data_home = home.filePath("missing/share");
    qputenv("HOME", home.path().toUtf8()); // same file system as the victim
    qputenv("XDG_DATA_HOME", data_home.toUtf8());
    QDir::setCurrent(work.path());
    const QString victim = work.filePath("group");
    write_file(victim + "/describe.txt", "x");

    QVERIFY(platform::recycle_file(victim));
    QVERIFY(!QFileInfo::exists(victim));
    // The working folder ends empty, with nothing left where the item was, and the item lands
    // under the data folder's Trash/files.
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFileInfo::exists(data_home + "/Trash/files/group/describe.txt"));
    QVERIFY(!platform::recycle_file(victim)); // gone already
}

namespace {
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The home and the user's data folder on the file system of the items to trash.
QString trash_in(const QTemporaryDir& home) {
    // Returns the Trash folder the calls will use once both variables point into the given home.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("share").toUtf8());
    return home.filePath("share/Trash");
}
} // namespace

void TestPlatformFiles::trash_keeps_items_whose_names_are_too_long_for_it() {
    QTemporaryDir home;
    const QString trash = trash_in(home);
    // A name of 255 bytes, the most a file system allows: its information file's name
    // would be longer still.
    const QString name = QString(120, QChar(0x00E9)) + QString(15, 'g');
    // 120 two-byte characters and 15 one-byte ones make 255 bytes in the file-name encoding, as
    // this comparison checks.
    QCOMPARE(QFile::encodeName(name).size(), 255);
    const QString victim = home.filePath(name);
    // Trashing a folder of the same name twice forces the second into a different name in the
    // Trash.
    for (int round = 1; round <= 2; ++round) {
        write_file(victim + "/describe.txt", QByteArray::number(round));
        const platform::Result trashed = platform::recycle_file(victim);
        QVERIFY2(trashed, qPrintable(trashed.error));
        QVERIFY(!QFileInfo::exists(victim));
    }
    const QStringList kept = entries(trash + "/files");
    QCOMPARE(kept.size(), 2);
    for (const QString& entry : kept) {
        // Each kept name fits in longest_name bytes and its part before any " (" suffix is a
        // prefix of the original name.
        QVERIFY(QFile::encodeName(entry).size() <= platform::Trash::longest_name);
        QVERIFY2(name.startsWith(entry.section(" (", 0, 0)), qPrintable(entry));
        // Restored to where it was: the information file keeps the whole original path.
        const QByteArray info = read_file(trash + "/info/" + entry + ".trashinfo");
        QVERIFY2(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(victim, "/") +
                                 "\nDeletionDate="),
                 info.constData());
    }
    QByteArrayList contents{read_file(trash + "/files/" + kept[0] + "/describe.txt"),
                            read_file(trash + "/files/" + kept[1] + "/describe.txt")};
    std::sort(contents.begin(), contents.end());
    QCOMPARE(contents, QByteArrayList({"1", "2"}));
}

void TestPlatformFiles::failed_trash_stops_and_leaves_the_item_data() {
    // A trailing slash means that part is made a read-only folder instead of a file in the way;
    // its why is empty, which any error text contains, so only the error code tells.
    QTest::addColumn<QString>("blocked"); // the Trash's part that cannot take the item
    QTest::addColumn<QString>("why");
    QTest::newRow("information folder is a file") << "info"
                                                  << "Not a directory";
    QTest::newRow("folder of items is a file") << "files"
                                               << "Not a directory";
    QTest::newRow("information folder is read-only") << "info/"
                                                     << "";
}

void TestPlatformFiles::failed_trash_stops_and_leaves_the_item() {
    QFETCH(QString, blocked);
    QFETCH(QString, why);
    QTemporaryDir home;
    const QString trash = trash_in(home);
    const QString victim = home.filePath("Desk");
    write_file(victim + "/describe.txt", "notes");
    std::unique_ptr<test_support::ReadOnlyFolder> read_only;
    if (blocked.endsWith('/')) {
        QVERIFY(QDir().mkpath(trash + "/files"));
        QVERIFY(QDir().mkpath(trash + '/' + blocked));
        read_only = std::make_unique<test_support::ReadOnlyFolder>(trash + '/' + blocked);
        // Making the folder read-only can fail to take effect, and then the row is skipped with
        // why_not's reason.
        if (!read_only->why_not().isEmpty())
            QSKIP(qPrintable("no read-only folder to be had: " + read_only->why_not()));
    } else {
        write_file(trash + '/' + blocked, "in the way");
    }
    const platform::Result trashed = platform::recycle_file(victim);
    QVERIFY(!trashed);
    QVERIFY2(trashed.error.contains(why), qPrintable(trashed.error));
    QVERIFY(trashed.code != 0);
    // The item keeps its contents where it was, and each Trash part that is a folder is empty, so
    // no half-moved item or information file remains.
    QCOMPARE(read_file(victim + "/describe.txt"), QByteArray("notes"));
    for (const char* part : {"files", "info"})
        if (QFileInfo(trash + '/' + part).isDir())
            QCOMPARE(entries(trash + '/' + part), QStringList());
}

void TestPlatformFiles::pipes_are_refused_without_waiting() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("Desk"));
    const QString pipe = dir.filePath("Desk/category.cfg");
    // mkfifo makes a named pipe; opening one for reading can block until a writer appears, so each
    // call here is expected to refuse it by its type.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QByteArray bytes;
    const platform::Result read = platform::read_file(pipe, bytes);
    QVERIFY(!read);
    QCOMPARE(read.code, platform::not_a_regular_file);
    QCOMPARE(read.error, pipe + ": not a regular file");
    QVERIFY(!platform::copy_file(pipe, dir.filePath("Desk/copy.cfg")));
    QVERIFY(!QFileInfo::exists(dir.filePath("Desk/copy.cfg")));
    // Settings read as defaults and are never written over it.
    platform::ProfileFile cfg(pipe);
    QCOMPARE(cfg.read_string("runas", "X1", "N"), QString("N"));
    // The profile reads defaults and refuses to write, and the pipe is still not a regular file
    // afterwards, so it was not replaced.
    QVERIFY(!cfg.write_string("runas", "X1", "Y"));
    QVERIFY(!QFileInfo(pipe).isFile());
    const platform::NoticeText notice = platform::load_notice(pipe);
    QCOMPARE(notice.kind, platform::NoticeText::Kind::Refused);
    QCOMPARE(notice.text,
             "The notice file cannot be read and is not shown: " + pipe + ": not a regular file");
    // A group folder holding one is not copied.
    QVERIFY(!platform::copy_folder(dir.filePath("Desk"), dir.filePath("Copy")));
}

void TestPlatformFiles::rtf_fixture_converts() {
    const QByteArray rtf = read_file(qEnvironmentVariable("BREVIK_TEST_DATA") + "/notice.rtf");
    QVERIFY(platform::looks_like_rtf(rtf));
    const QString html = platform::rtf_to_html(rtf);
    // Bold may be the last property in the style attribute or be followed by others, so either
    // ending is accepted.
    QVERIFY(html.contains("font-weight:bold\"") || html.contains("font-weight:bold;"));
    QVERIFY(html.contains(QRegularExpression("font-weight:bold[^>]*>bold</span>")));
    QVERIFY(html.contains(QRegularExpression("color:#ff0000[^>]*>red text</span>")));
    QVERIFY(html.contains(QRegularExpression("font-style:italic[^>]*>italic</span>")));
    QVERIFY(html.contains(QString("Price ") + QChar(0x20AC) + " 12"));
    QVERIFY(html.contains(QString("Pi ") + QChar(0x03C0) + " end"));
    // No "? end" means the ? fallback after the unicode escape for pi was skipped rather than
    // shown.
    QVERIFY(!html.contains("? end"));
    QVERIFY(html.contains(QRegularExpression(
        "text-decoration:underline;font-size:16pt;font-family:'Courier New'\">big under")));
    // Entries of the font and colour tables must not leak into the text.
    QVERIFY(!html.contains("Arial;"));
    QVERIFY(!html.contains("red255"));
    QCOMPARE(html.count("<p "), 3);
}

QTEST_APPLESS_MAIN(TestPlatformFiles)
#include "tst_platform_files.moc"
