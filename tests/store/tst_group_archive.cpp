/*
 * Tests store::GroupArchive. write packs a group folder into an archive file, inspect reads and
 * checks its manifest, install unpacks it into a program folder under a chosen name, and
 * taken_name and free_name settle name clashes. The fixtures build a group with quoted and
 * non-Latin names, binary pictures and a database, or hand-made ArchiveEntry lists passed to
 * write_archive, so each refusal can be produced on purpose. The interrupted-import test runs this
 * same executable as a child with --install-and-crash, where FileFaults makes the child die at a
 * chosen write or rename; main recognises those arguments before QTest starts. Refusals and
 * failures are judged by the error text and by the program folder's tree staying unchanged.
 */
#include "platform/CopyIntoPlace.h"
#include "platform/FileFaults.h"
#include "store/Connection.h"
#include "store/GroupArchive.h"
#include "store/GroupFolders.h"
#include "support/ArchiveMaker.h"
#include "support/FileSizeLimit.h"
#include "support/FileTree.h"
#include "support/GroupDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace test_support;
using store::GroupArchive;

namespace {

// A seeded generator gives the same bytes on every run, while different seeds keep the pictures
// apart.
QByteArray noise(int size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A group as traders make them: rows with quotes and non-Latin letters, its settings, a
// description and pictures in sub-folders, one with a name that needs care.
void make_group(const QString& folder) {
    QDir().mkpath(folder);
    make_group_database(folder + "/hotdrill.kbt",
                        {"INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                         "('Buy \"at\" bid, 100','Ctrl+B','Orders','Équités')",
                         "INSERT INTO tblKeys (displayname,keys,category,type) VALUES "
                         "('Продать всё','Alt+Shift+F9','Orders','Выход')",
                         "INSERT INTO tblTests (testname,numtests,testtype,tests) VALUES "
                         "('Basics',2,'Keys','1,2')"});
    touch(folder + "/category.cfg", "[runas]\nX1=Y\n");
    touch(folder + "/describe.txt", "The desk's group.\n");
    // This 300000-byte picture is what crosses the 100000-byte limit in the export failure test
    // and pushes the progress total past 300000.
    touch(folder + "/images/charts/breakout.png", noise(300000, 1));
    touch(folder + "/images/Ölpreis, \"Brent\" = 80.jpg", noise(5000, 2));
}

// Every row of every table, so two databases can be compared by what they hold.
QStringList rows_of(const QString& file) {
    QStringList rows;
    {
        store::Connection c;
        // A file that cannot be opened yields a single marker row with the reason, so a failed
        // comparison shows why.
        if (!c.open(file))
            return {"<cannot open> " + c.last_check().detail};
        QSqlQuery q(c.database());
        QStringList tables;
        q.exec("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& table : tables) {
            // Ordering by the first column makes the rows independent of storage order.
            q.exec("SELECT * FROM " + table + " ORDER BY 1");
            while (q.next()) {
                QStringList values{table};
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join('|');
            }
        }
    }
    return rows;
}

// Hidden entries are included, so leftover temporary or journal files are caught.
QStringList entries_of(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The child side of the interrupted import: dies at its n-th write (file unpacked) or at
// the rename into place.
int install_and_crash(const QString& archive, const QString& program, int nth, bool rename) {
    store::GroupManifest manifest;
    // Exit code 3 means inspection failed, which the parent sees as a normal exit and not as the
    // crash it expects.
    if (!GroupArchive::inspect(archive, manifest))
        return 3;
    // Arms a crash at the nth write, or at the nth rename when rename is set. The install is meant
    // to die in there, so reaching the return means the fault never fired.
    platform::FileFaults::arm(nth, platform::FileFaults::Effect::Crash,
                              rename ? platform::FileOp::Rename : platform::FileOp::Write);
    GroupArchive::install(archive, manifest, program, manifest.name);
    return 0;
}

// The smallest archive contents that pass: a group database and a description under group/. The
// refusal cases rely on files[0] being the database and files[1] the text.
QList<ArchiveEntry> sound_group_files(const QString& folder) {
    make_group_database(folder + "/db.kbt");
    return {{"group/hotdrill.kbt", file_content(folder + "/db.kbt")},
            {"group/describe.txt", "text"}};
}

} // namespace

class TestGroupArchive : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with no fault armed.
    void init() { platform::FileFaults::disarm(); }
    void round_trip_into_second_program_folder();
    void refusals_data();
    void refusals();
    void name_clash();
    void export_cancelled_or_failed_leaves_no_file_data();
    void export_cancelled_or_failed_leaves_no_file();
    void interrupted_import_leaves_no_half_group_data();
    void interrupted_import_leaves_no_half_group();
};

void TestGroupArchive::round_trip_into_second_program_folder() {
    QTemporaryDir first, second;
    // The name has a non-Latin letter, a comma and quotes, to show it survives the manifest.
    const QString group = first.filePath("Desk ñ, \"A\"");
    make_group(group);
    // A file beside the group that must not be packed.
    touch(first.filePath("outside.txt"), "not exported");
    // Open in the program meanwhile, as it is when the user exports it.
    store::Connection open;
    QVERIFY(open.open(group + "/hotdrill.kbt"));
    QSqlQuery reading(open.database());
    QVERIFY(reading.exec("SELECT * FROM tblKeys"));
    QVERIFY(reading.next());

    const QString file = first.filePath("Desk.brevikgroup");
    const platform::Result written = GroupArchive::write(group, "Desk ñ, \"A\"", "2.0.0.14", file);
    QVERIFY2(written, qPrintable(written.error));
    // The reader is closed only after the archive is written, so the export has to cope with a
    // database that is held open.
    reading.finish();
    open.close();
    const QStringList original_rows = rows_of(group + "/hotdrill.kbt");

    store::GroupManifest manifest;
    const platform::Result inspected = GroupArchive::inspect(file, manifest);
    QVERIFY2(inspected, qPrintable(inspected.error));
    QCOMPARE(manifest.name, "Desk ñ, \"A\"");
    QCOMPARE(manifest.program_version, "2.0.0.14");
    // Five files: the database, category.cfg, describe.txt and the two pictures, with the database
    // listed first.
    QCOMPARE(manifest.files.size(), 5);
    QCOMPARE(manifest.files.constFirst().path, "hotdrill.kbt");

    const platform::Result installed =
        GroupArchive::install(file, manifest, second.path(), manifest.name);
    QVERIFY2(installed, qPrintable(installed.error));
    const QString copy = second.filePath(manifest.name);
    QCOMPARE(store::list_group_folders(second.path()), QStringList{manifest.name});
    // Every file as it stands, the database included, byte for byte.
    QCOMPARE(tree(copy), tree(group));
    QCOMPARE(rows_of(copy + "/hotdrill.kbt"), original_rows);
    // At least the three inserted rows, so the comparison cannot pass on two empty lists.
    QVERIFY(original_rows.size() >= 3);
    // Only the new group folder is in the second program folder, with no temporary copy left
    // behind.
    QCOMPARE(entries_of(second.path()), QStringList{manifest.name});
}

void TestGroupArchive::refusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each row names a defect to build and a phrase the error must contain.
    QTest::newRow("zip slip") << "slip"
                              << "leads out of the group folder";
    QTest::newRow("zip slip inside") << "slip inside"
                                     << "leads out of the group folder";
    QTest::newRow("absolute path") << "absolute"
                                   << "has an absolute path";
    QTest::newRow("symbolic link") << "symlink"
                                   << "is a link";
    QTest::newRow("hash mismatch") << "hash"
                                   << "does not match its manifest";
    QTest::newRow("truncated") << "truncated"
                               << "damaged or cut short";
    QTest::newRow("bomb") << "bomb"
                          << "refused as a ZIP bomb";
    QTest::newRow("manifest smaller than the entry") << "lying bomb"
                                                     << "not the size its manifest says";
    QTest::newRow("not a zip") << "not zip"
                               << "not a ZIP archive";
    QTest::newRow("empty file") << "empty"
                                << "not a ZIP archive";
    QTest::newRow("no manifest") << "no manifest"
                                 << "has no manifest";
    QTest::newRow("entry not in manifest") << "unlisted"
                                           << "is not in its manifest";
    QTest::newRow("manifest file missing") << "missing"
                                           << "is missing from it";
    QTest::newRow("missing database") << "no database"
                                      << "holds no group database";
    QTest::newRow("damaged database") << "damaged database"
                                      << "group database cannot be opened";
    QTest::newRow("not a group database") << "foreign database"
                                          << "not a Brevik test group";
    QTest::newRow("reserved group name") << "reserved name"
                                         << "reserves";
    QTest::newRow("journal beside the database") << "journal"
                                                 << "reserves";
    QTest::newRow("newer format") << "newer"
                                  << "newer Brevik";
}

void TestGroupArchive::refusals() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // A program folder holding only General, whose tree is compared before and after.
    QDir().mkpath(dir.filePath("program/General"));
    const QString program = dir.filePath("program");
    const QString file = dir.filePath("in.brevikgroup");
    QList<ArchiveEntry> files = sound_group_files(dir.path());
    QString name = "Desk";
    // Entries that go into the archive but are left out of the manifest.
    QList<ArchiveEntry> extra; // not in the manifest
    QByteArray manifest;
    // The slip entries climb out of the group with "..", the absolute one uses an absolute path,
    // and the symlink entry's content is its target.
    if (kind == "slip")
        extra << ArchiveEntry{"../x", "evil"};
    else if (kind == "slip inside")
        extra << ArchiveEntry{"group/images/../../../x", "evil"};
    else if (kind == "absolute")
        extra << ArchiveEntry{"/tmp/brevik-evil", "evil"};
    else if (kind == "symlink")
        files << ArchiveEntry{"group/images/passwd", "/etc/passwd", AE_IFLNK};
    else if (kind == "unlisted")
        extra << ArchiveEntry{"group/images/extra.png", "x"};
    else if (kind == "no database")
        files.removeFirst();
    else if (kind == "damaged database")
        files[0].content = QByteArray("SQLite format 3", 16) + noise(8192, 3);
    else if (kind == "foreign database") {
        // A real SQLite file with an unrelated table, so it opens but is not a group database; the
        // handle is cleared before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(dir.filePath("foreign.db"));
        QVERIFY(db.open());
        QSqlQuery(db).exec("CREATE TABLE prices (x)");
        db.close();
        db = {};
        QSqlDatabase::removeDatabase("foreign");
        files[0].content = file_content(dir.filePath("foreign.db"));
    } else if (kind == "reserved name")
        name = "Reports";
    else if (kind == "journal")
        files << ArchiveEntry{"group/HOTDRILL.kbt-journal", noise(512, 4)};
    else if (kind == "bomb")
        files << ArchiveEntry{"group/images/zeros.png", QByteArray(30 << 20, '\0')};
    // The manifest is built from the files before the changes below, so any of them makes the
    // archive disagree with it.
    manifest = manifest_for(name, files);
    if (kind == "hash") {
        // Same length with different bytes, so only the hash can catch it.
        files[1].content = "tex+";
    } else if (kind == "lying bomb") {
        // The manifest lists a five-byte file, while the archive holds 8 MiB of zeros under that
        // name.
        const ArchiveEntry honest{"group/images/zeros.bin", "small"};
        manifest = manifest_for(name, files + QList<ArchiveEntry>{honest});
        files << ArchiveEntry{"group/images/zeros.bin", QByteArray(8 << 20, '\0')};
    } else if (kind == "missing") {
        // The manifest lists gone.txt, which no entry carries.
        manifest = manifest_for(name, files + QList<ArchiveEntry>{{"group/gone.txt", "x"}});
    } else if (kind == "newer") {
        manifest.replace("\"format\": 1", "\"format\": 7");
    }
    QList<ArchiveEntry> entries = files + extra;
    // The manifest entry is added after the group files and the extras.
    if (kind != "no manifest")
        entries << ArchiveEntry{"brevik-manifest.json", manifest};
    write_archive(file, entries);
    // These three replace the written archive: cut to half its size, turned into plain text, or
    // emptied.
    if (kind == "truncated")
        QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2));
    else if (kind == "not zip")
        touch(file, "Name,Combination\nBuy,Ctrl+B\n");
    else if (kind == "empty")
        touch(file, "");

    const QStringList before = tree(program);
    store::GroupManifest read;
    // install runs only when inspection passed, so each row fails at whichever step catches it.
    platform::Result result = GroupArchive::inspect(file, read);
    if (result)
        result = GroupArchive::install(file, read, program, read.name);
    QVERIFY(!result);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    // The error must be a single line.
    QVERIFY2(!result.error.contains('\n'), qPrintable(result.error));
    // Nothing changed in the program folder, and nothing reached the paths that the slip and
    // absolute entries aimed at.
    QCOMPARE(tree(program), before);
    QVERIFY(!QFileInfo::exists(dir.filePath("x")));
    QVERIFY(!QFileInfo::exists("/tmp/brevik-evil"));
}

void TestGroupArchive::name_clash() {
    QTemporaryDir dir;
    const QString program = dir.filePath("program");
    // DESK and desk 2 already exist, so Desk clashes without regard to case and the next free
    // number is 3.
    make_group(program + "/DESK");
    make_group(program + "/desk 2");
    make_group(dir.filePath("export/Desk"));
    const QString file = dir.filePath("Desk.brevikgroup");
    QVERIFY(GroupArchive::write(dir.filePath("export/Desk"), "Desk", "2.0.0.14", file));
    store::GroupManifest manifest;
    QVERIFY(GroupArchive::inspect(file, manifest));

    QCOMPARE(GroupArchive::taken_name(program, "Desk"), "DESK");
    QCOMPARE(GroupArchive::free_name(program, "Desk"), "Desk 3");
    // A name with no clash comes back as given.
    QCOMPARE(GroupArchive::free_name(program, "Options"), "Options");
    const QStringList before = tree(program);
    // Installing under the clashing name is refused and leaves the folder as it was.
    const platform::Result refused = GroupArchive::install(file, manifest, program, "Desk");
    QVERIFY(!refused);
    QVERIFY2(refused.error.contains("\"DESK\" is already taken"), qPrintable(refused.error));
    QCOMPARE(tree(program), before);

    // The free name installs beside the other groups; the listing is sorted by name.
    QVERIFY(GroupArchive::install(file, manifest, program, "Desk 3"));
    QCOMPARE(entries_of(program), QStringList({"DESK", "Desk 3", "desk 2"}));
    // Same number of files as the existing group, which was made the same way.
    QCOMPARE(tree(program + "/Desk 3").size(), tree(program + "/DESK").size());
}

void TestGroupArchive::export_cancelled_or_failed_leaves_no_file_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("existing");
    QTest::newRow("cancelled") << true << false;
    QTest::newRow("cancelled over an older export") << true << true;
    QTest::newRow("disk full") << false << false;
    QTest::newRow("disk full over an older export") << false << true;
}

void TestGroupArchive::export_cancelled_or_failed_leaves_no_file() {
    QFETCH(bool, cancel);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    make_group(dir.filePath("Desk"));
    QDir().mkpath(dir.filePath("out"));
    const QString file = dir.filePath("out/Desk.brevikgroup");
    if (existing)
        touch(file, "older export");
    // The callback records the total and whether done ever went past it. When cancelling, it
    // returns false on its second call, since calls becomes 2.
    qint64 seen_total = 0;
    bool beyond_total = false;
    int calls = 0;
    const auto progress = [&](qint64 done, qint64 total) {
        seen_total = total;
        beyond_total = beyond_total || done > total;
        return !cancel || ++calls < 2;
    };
    // reset ends the limit as soon as write returns.
    std::optional<FileSizeLimit> full; // the disk fills up in the middle of the pictures
    if (!cancel)
        full.emplace(100000);
    const platform::Result result =
        GroupArchive::write(dir.filePath("Desk"), "Desk", "2.0.0.14", file, progress);
    full.reset();
    QVERIFY(!result);
    QVERIFY(!beyond_total);
    if (cancel) {
        QCOMPARE(result.code, GroupArchive::cancelled);
        // The total already counts the large picture when the cancel comes.
        QVERIFY(seen_total > 300000);
    } else {
        QVERIFY2(result.error.contains("Desk.brevikgroup: File too large"),
                 qPrintable(result.error));
    }
    // No partial archive is left, and an older export keeps its old content.
    QCOMPARE(entries_of(dir.filePath("out")),
             existing ? QStringList{"Desk.brevikgroup"} : QStringList{});
    if (existing)
        QCOMPARE(file_content(file), "older export");
}

void TestGroupArchive::interrupted_import_leaves_no_half_group_data() {
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("rename");
    // Writes are counted from 1; the last row crashes at the first rename instead.
    QTest::newRow("first file") << 1 << false;
    QTest::newRow("a picture") << 4 << false;
    QTest::newRow("the rename into place") << 1 << true;
}

void TestGroupArchive::interrupted_import_leaves_no_half_group() {
    QFETCH(int, nth);
    QFETCH(bool, rename);
    QTemporaryDir dir;
    const QString program = dir.filePath("program");
    make_group(program + "/General");
    make_group(dir.filePath("Desk"));
    const QString file = dir.filePath("Desk.brevikgroup");
    QVERIFY(GroupArchive::write(dir.filePath("Desk"), "Desk", "2.0.0.14", file));
    const QStringList before = tree(program);
    QProcess child;
    // The child is this same test binary, which main sends to install_and_crash.
    child.start(QCoreApplication::applicationFilePath(),
                {"--install-and-crash", file, program, QString::number(nth), rename ? "1" : "0"});
    QVERIFY(child.waitForFinished(20000));
    // A crash is required: a normal exit would mean the fault never fired.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Right after the crash only General counts as a group, so a half-unpacked copy is not listed.
    QCOMPARE(store::list_group_folders(program), QStringList{"General"});
    // The next start tidies what the crash left.
    platform::remove_stale_copies(program);
    QCOMPARE(tree(program), before);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly six arguments with the flag mark a child run; anything else runs the tests.
    if (args.size() == 6 && args[1] == "--install-and-crash")
        return install_and_crash(args[2], args[3], args[4].toInt(), args[5] == "1");
    TestGroupArchive test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_group_archive.moc"
