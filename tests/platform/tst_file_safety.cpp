/*
 * Tests that the platform file operations stay all-or-nothing under injected faults and crashes.
 * FileFaults arms a failure, crash or stop at the n-th operation of one kind, and the tests
 * compare the folder tree from test_support's tree() before and after. For crash and stop cases
 * the tests start this same executable as a child with --child-copy or --child-profile. main()
 * routes those to child_copy or child_profile before any test runs, so the parent can inspect what
 * a killed or paused copy left behind. cleanup() disarms the seam after each test, so a fault
 * armed in one test does not carry into the next.
 */
#include "platform/CopyIntoPlace.h"
#include "platform/FileFaults.h"
#include "platform/FileOps.h"
#include "platform/ProfileFile.h"
#include "support/FileTree.h"
#include "support/ProcessState.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <csignal>

using namespace test_support;
using platform::FileFaults;
using platform::FileOp;

namespace {
// A template group: a database, settings and pictures in a sub-folder.
QString make_group(const QString& folder) {
    // Four files, two of them in nested sub-folders, give a copy several file operations to count
    // when a fault is armed by number.
    touch(folder + "/hotdrill.kbt", "database");
    touch(folder + "/category.cfg", "[runas]\nX1=Y\n");
    touch(folder + "/images/charts/a.jpg", "picture a");
    touch(folder + "/images/b.jpg", "picture b");
    return folder;
}

// The child side of the crash tests: copies with the fault seam armed to crash or stop at
// the n-th operation of a kind: {crash|stop, copy|rename, n, source, destination}.
int child_copy(const QStringList& args) {
    // args are the effect, the operation kind, the count, the source and the destination. Any
    // first word other than "crash" means stop.
    const auto effect = args[0] == "crash" ? FileFaults::Effect::Crash : FileFaults::Effect::Stop;
    FileFaults::arm(args[2].toInt(), effect, args[1] == "copy" ? FileOp::Copy : FileOp::Rename);
    const platform::Result result = platform::copy_into_place(args[3], args[4]);
    // The error text goes to stdout so the parent can read it. The exit code is 0 on success and 1
    // on failure.
    QTextStream(stdout) << result.error;
    return result ? 0 : 1;
}

// The child side of the settings crash test: dies between writing the settings and
// renaming them into place.
int child_profile(const QString& path) {
    // The first rename is the one that moves the freshly written settings over the old file.
    FileFaults::arm(1, FileFaults::Effect::Crash, FileOp::Rename);
    return platform::ProfileFile(path).write_string("runas", "X2", "Y") ? 0 : 1;
}

// The caller owns the returned process. "--child-copy" plus five arguments makes seven with the
// program name, which is the count main() checks.
QProcess* start_child(const QStringList& args) {
    auto* p = new QProcess;
    p->start(QCoreApplication::applicationFilePath(), QStringList{"--child-copy"} + args);
    return p;
}
} // namespace

class TestFileSafety : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FileFaults::disarm(); }
    void seam_fails_the_nth_operation_without_a_trace_data();
    void seam_fails_the_nth_operation_without_a_trace();
    void copy_into_place_is_complete_or_absent_data();
    void copy_into_place_is_complete_or_absent();
    void copy_into_place_refuses_a_taken_name_data();
    void copy_into_place_refuses_a_taken_name();
    void crashed_copy_leaves_only_a_stale_staging_folder();
    void copy_in_progress_elsewhere_is_not_tidied_away();
    void name_taken_meanwhile_is_refused();
    void links_to_folders_are_not_followed();
    void crashed_settings_write_leaves_old_settings_and_nothing_read();
};

void TestFileSafety::seam_fails_the_nth_operation_without_a_trace_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("read") << int(FileOp::Read);
    QTest::newRow("write") << int(FileOp::Write);
    QTest::newRow("copy") << int(FileOp::Copy);
    QTest::newRow("rename") << int(FileOp::Rename);
    QTest::newRow("trash") << int(FileOp::Trash);
}

void TestFileSafety::seam_fails_the_nth_operation_without_a_trace() {
    QFETCH(int, kind);
    QTemporaryDir dir;
    // HOME and XDG_DATA_HOME are pointed into the temporary folder before any operation, so the
    // Trash case works against a home inside it.
    qputenv("HOME", dir.filePath("home").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("home/share").toUtf8());
    // Three operations of the kind on files 1..3: the second fails, the others pass.
    auto run = [&](int i) -> bool {
        const QString file = dir.filePath(QString("f%1").arg(i));
        const QString other = dir.filePath(QString("g%1").arg(i));
        // Each run starts from a fresh file holding "old", so the failed run can afterwards be
        // checked against that content.
        touch(file, "old");
        QByteArray bytes;
        switch (FileOp(kind)) {
        case FileOp::Read:
            return bool(platform::read_file(file, bytes)) && bytes == "old";
        case FileOp::Write:
            return bool(platform::write_file(file, "new"));
        case FileOp::Copy:
            return bool(platform::copy_file(file, other));
        case FileOp::Rename:
            return bool(platform::rename_path(file, other));
        case FileOp::Trash:
            return bool(platform::recycle_file(file));
        }
        return false;
    };
    touch(dir.filePath("x"), "x");
    // Arming with n = 2 makes only the second counted operation of this kind fail.
    FileFaults::arm(2, FileFaults::Effect::Fail, FileOp(kind));
    // An operation of another kind is not counted.
    QByteArray bytes;
    // One operation of a different kind runs before the three counted ones. If it were counted,
    // run(1) would be the second operation and would fail.
    if (FileOp(kind) == FileOp::Read)
        QVERIFY(platform::write_file(dir.filePath("x"), "x"));
    else
        QVERIFY(platform::read_file(dir.filePath("x"), bytes));
    QVERIFY(run(1));
    QVERIFY(!run(2));
    QVERIFY(run(3));
    // The failed one changed nothing: the file is as it was, nothing new appeared.
    QCOMPARE(file_content(dir.filePath("f2")), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(dir.filePath("g2")));
}

void TestFileSafety::copy_into_place_is_complete_or_absent_data() {
    QTest::addColumn<int>("kind");
    // nth 4 is the last of the four files make_group writes. A Rename fault at 1 hits the move of
    // the finished copy into place.
    QTest::addColumn<int>("nth"); // 0: no failure
    QTest::newRow("sound") << int(FileOp::Copy) << 0;
    QTest::newRow("first file") << int(FileOp::Copy) << 1;
    QTest::newRow("last file") << int(FileOp::Copy) << 4;
    QTest::newRow("rename into place") << int(FileOp::Rename) << 1;
}

void TestFileSafety::copy_into_place_is_complete_or_absent() {
    QFETCH(int, kind);
    QFETCH(int, nth);
    QTemporaryDir dir;
    const QString source = make_group(dir.filePath("Blank"));
    const QStringList program_before = tree(dir.path());
    FileFaults::arm(nth, FileFaults::Effect::Fail, FileOp(kind));
    const platform::Result result = platform::copy_into_place(source, dir.filePath("Desk"));
    if (nth == 0) {
        QVERIFY2(result, qPrintable(result.error));
        QCOMPARE(tree(dir.filePath("Desk")), tree(source));
        // After success only Blank and Desk remain, with no hidden staging folder beside them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"Blank", "Desk"}));
        return;
    }
    QVERIFY(!result);
    // An armed failure is reported as a full disk, so the error text is checked for that message.
    QVERIFY2(result.error.contains("No space left on device"), qPrintable(result.error));
    QCOMPARE(tree(dir.path()), program_before); // no half group, no staging folder
}

void TestFileSafety::copy_into_place_refuses_a_taken_name_data() {
    QTest::addColumn<QString>("taken");
    QTest::newRow("same name") << "Desk";
    // A name that differs only in case also counts as taken.
    QTest::newRow("other case") << "DESK";
}

void TestFileSafety::copy_into_place_refuses_a_taken_name() {
    QFETCH(QString, taken);
    QTemporaryDir dir;
    const QString source = make_group(dir.filePath("Blank"));
    // The taken folder holds a file of its own, which the refused copy must leave untouched.
    touch(dir.filePath(taken + "/hotdrill.kbt"), "theirs");
    const QStringList before = tree(dir.path());
    const platform::Result result = platform::copy_into_place(source, dir.filePath("Desk"));
    QVERIFY(!result);
    QVERIFY2(result.error.contains("already taken"), qPrintable(result.error));
    QCOMPARE(tree(dir.path()), before);
}

void TestFileSafety::crashed_copy_leaves_only_a_stale_staging_folder() {
    QTemporaryDir dir;
    const QString source = make_group(dir.filePath("Blank"));
    std::unique_ptr<QProcess> child(
        start_child({"crash", "copy", "3", source, dir.filePath("Desk")}));
    QVERIFY(child->waitForFinished(10000));
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFileInfo::exists(dir.filePath("Desk")));
    const QStringList staged =
        QDir(dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(staged.size(), 2); // Blank and the crashed copy's staging folder
    // The staging folder is the entry whose name contains a dot, since Blank has none.
    QVERIFY(platform::is_staging_name(staged.filter(".").value(0)));

    // With the child dead, remove_stale_copies deletes its staging folder, and a new copy to the
    // same name then succeeds.
    platform::remove_stale_copies(dir.path());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Blank"});
    QVERIFY(platform::copy_into_place(source, dir.filePath("Desk")));
    QCOMPARE(tree(dir.filePath("Desk")), tree(source));
}

void TestFileSafety::copy_in_progress_elsewhere_is_not_tidied_away() {
    QTemporaryDir dir;
    const QString source = make_group(dir.filePath("Blank"));
    std::unique_ptr<QProcess> child(
        start_child({"stop", "copy", "2", source, dir.filePath("Desk")}));
    QVERIFY(child->waitForStarted());
    auto staging = [&] {
        return QDir(dir.path())
            .entryList(QStringList{".*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // The child stops at its second file: its staging folder holds the first.
    QTRY_COMPARE(tree(dir.filePath(staging().value(0))).filter("=").size(), 1);
    // The stopped child is still alive, so its staging folder must survive tidying. Only after the
    // child is killed does a second call remove the folder.
    platform::remove_stale_copies(dir.path());
    QCOMPARE(staging().size(), 1);
    child->kill();
    QVERIFY(child->waitForFinished(10000));
    platform::remove_stale_copies(dir.path());
    QCOMPARE(staging().size(), 0);
}

void TestFileSafety::name_taken_meanwhile_is_refused() {
    QTemporaryDir dir;
    const QString source = make_group(dir.filePath("Blank"));
    std::unique_ptr<QProcess> child(
        start_child({"stop", "rename", "1", source, dir.filePath("Desk")}));
    QTRY_VERIFY(is_stopped(*child)); // checked and copied, about to rename into place
    // Another instance makes the group; an empty folder is what a plain rename replaces.
    QVERIFY(QDir(dir.path()).mkdir("Desk"));
    ::kill(child->processId(), SIGCONT);
    // SIGCONT resumes the child, which then tries to rename into place and must find Desk taken.
    QVERIFY(child->waitForFinished(10000));
    // Exit code 1 and the "already taken" text come from child_copy's failure path. The empty Desk
    // made here stays as it was, and no staging folder remains.
    QCOMPARE(child->exitCode(), 1);
    QVERIFY(child->readAllStandardOutput().contains("already taken"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"Blank", "Desk"}));
    QVERIFY(QDir(dir.filePath("Desk")).isEmpty());
}

// Links to folders, including one looping back to the group, are skipped. A link to a file is
// copied as a regular file with the target's content.
void TestFileSafety::links_to_folders_are_not_followed() {
    QTemporaryDir dir;
    const QString source = make_group(dir.filePath("Shared"));
    touch(dir.filePath("private/secret.txt"), "secret");
    QVERIFY(QFile::link(dir.filePath("private"), source + "/images/elsewhere"));
    QVERIFY(QFile::link(source, source + "/images/loop"));
    QVERIFY(QFile::link(source + "/images/b.jpg", source + "/images/same.jpg"));
    QVERIFY(platform::copy_into_place(source, dir.filePath("Copy")));
    QVERIFY(!QFileInfo::exists(dir.filePath("Copy/images/elsewhere")));
    QVERIFY(!QFileInfo::exists(dir.filePath("Copy/images/loop")));
    QCOMPARE(file_content(dir.filePath("Copy/images/same.jpg")), QByteArray("picture b"));
    QVERIFY(!QFileInfo(dir.filePath("Copy/images/same.jpg")).isSymLink());
    // A broken link is a file that cannot be copied: the copy fails and leaves nothing.
    QVERIFY(QFile::link(source + "/gone.txt", source + "/lost.txt"));
    const platform::Result broken = platform::copy_into_place(source, dir.filePath("Copy2"));
    // The error names the broken link, and no Copy2 folder is left behind.
    QVERIFY(broken.error.contains("lost.txt"));
    QVERIFY(!QFileInfo::exists(dir.filePath("Copy2")));
}

void TestFileSafety::crashed_settings_write_leaves_old_settings_and_nothing_read() {
    QTemporaryDir dir;
    const QString path = dir.filePath("category.cfg");
    touch(path, "[runas]\nX1=Y\n");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child-profile", path});
    QVERIFY(child.waitForFinished(10000));
    // The child dies at its first rename, after the new settings are fully written to a temporary
    // file.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The new settings lie complete in a temporary file that was never renamed.
    const QStringList left = QDir(dir.path()).entryList({"category.cfg.*"}, QDir::Files);
    QCOMPARE(left.size(), 1);
    QCOMPARE(file_content(dir.filePath(left[0])), QByteArray("[runas]\nX1=Y\nX2=Y\n"));
    QCOMPARE(file_content(path), QByteArray("[runas]\nX1=Y\n"));

    // After the settings are opened and read, X2 reads as the default "N" and only category.cfg is
    // left in the folder, so the leftover temporary file is gone by then.
    const platform::ProfileFile cfg(path);
    QCOMPARE(cfg.read_string("runas", "X2", "N"), QString("N"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"category.cfg"});
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Seven arguments mean the program, --child-copy and five for child_copy; three mean
    // --child-profile and a path. Anything else runs the test class.
    if (args.size() == 7 && args[1] == "--child-copy")
        return child_copy(args.mid(2));
    if (args.size() == 3 && args[1] == "--child-profile")
        return child_profile(args[2]);
    TestFileSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_file_safety.moc"
