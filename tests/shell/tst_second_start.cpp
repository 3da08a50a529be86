// The real program started twice on one program folder, and started again after a copy
// was killed and left its lock behind.

#include "platform/FileOps.h"
#include "store/GroupArchive.h"
#include "support/ProcessState.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using test_support::lock_holder;

namespace {

// The real program as a child process, with HOME and XDG_DATA_HOME inside the temporary folder so
// its per-user files stay there, and the offscreen platform so it needs no display.
class Program : public QProcess {
public:
    explicit Program(const QTemporaryDir& dir) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_DATA_HOME", dir.filePath("home/share"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        setProcessEnvironment(env);
        setWorkingDirectory(dir.path());
    }
    // Kills a copy that is still running when the object goes out of scope, so a failed check does
    // not leave a copy behind holding the lock.
    ~Program() override {
        if (state() != NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

} // namespace

class TestSecondStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void second_start_leaves_the_first_alone();
    void group_archive_is_imported_by_the_running_copy_data();
    void group_archive_is_imported_by_the_running_copy();
    void killed_copy_never_blocks_a_start();
    void second_start_restores_nothing_into_the_first_ones_folder();

private:
    // Every start names the same program folder, which is what makes the copies compete for one
    // lock.
    void start(Program& p) {
        p.start(QStringLiteral(BREVIK_PROGRAM), {"--program-folder", m_folder});
        QVERIFY(p.waitForStarted());
    }
    // One temporary folder for the whole test object, so the program folder copied in init is kept
    // across test functions.
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestSecondStart::init() {
    // The shipped folder is copied only once; later runs of init keep its state, which is why the
    // archive test removes what an earlier row imported.
    m_folder = m_dir.filePath("program");
    if (!QFile::exists(m_folder))
        QVERIFY(platform::copy_folder(qEnvironmentVariable("BREVIK_SHIPPED"), m_folder));
}

void TestSecondStart::second_start_leaves_the_first_alone() {
    Program first(m_dir);
    start(first);
    // Waits until the lock names the first copy's process id before starting the second, so the
    // second cannot win the race for it.
    QTRY_COMPARE_WITH_TIMEOUT(lock_holder(m_folder), first.processId(), 20000);

    Program second(m_dir);
    start(second);
    // The second copy must end on its own, normally and with code 0, while the first keeps running
    // and keeps the lock.
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(lock_holder(m_folder), first.processId());
}

void TestSecondStart::group_archive_is_imported_by_the_running_copy_data() {
    QTest::addColumn<bool>("running");
    QTest::newRow("handed to the running copy") << true;
    QTest::newRow("named at the start") << false;
}

// As a double click in the file manager starts it: the program with the file.
void TestSecondStart::group_archive_is_imported_by_the_running_copy() {
    // Two rows: the archive is handed to a copy that is already running, or it is named at the
    // start of the only copy.
    QFETCH(bool, running);
    const QString archive = m_dir.filePath("Imported desk.brevikgroup");
    QVERIFY(
        store::GroupArchive::write(m_folder + "/General", "Imported desk", "2.0.0.14", archive));
    const QString imported = m_folder + "/Imported desk/hotdrill.kbt";
    QDir(m_folder + "/Imported desk").removeRecursively(); // imported by the row before
    QVERIFY(!QFile::exists(imported));
    Program first(m_dir);
    Program second(m_dir);
    if (running) {
        start(first);
        QTRY_COMPARE_WITH_TIMEOUT(lock_holder(m_folder), first.processId(), 20000);
        // Here the archive follows the folder option; the other row puts it first, so both
        // argument orders are covered.
        second.start(QStringLiteral(BREVIK_PROGRAM), {"--program-folder", m_folder, archive});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
    } else {
        first.start(QStringLiteral(BREVIK_PROGRAM), {archive, "--program-folder", m_folder});
    }
    // Either way the group database must appear in the program folder, and the first copy must
    // still be running.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(imported), 20000);
    QCOMPARE(first.state(), QProcess::Running);
}

void TestSecondStart::killed_copy_never_blocks_a_start() {
    {
        // Killing instead of ending lets the lock stay on disk, as after a crash.
        Program killed(m_dir);
        start(killed);
        QTRY_COMPARE_WITH_TIMEOUT(lock_holder(m_folder), killed.processId(), 20000);
        killed.kill();
        QVERIFY(killed.waitForFinished());
    }
    QVERIFY(lock_holder(m_folder) != 0); // left behind

    Program next(m_dir);
    start(next);
    // The next start takes the lock over from the dead holder.
    QTRY_COMPARE_WITH_TIMEOUT(lock_holder(m_folder), next.processId(), 20000);
    // And it serves later starts like any first copy.
    Program later(m_dir);
    start(later);
    QVERIFY(later.waitForFinished(20000));
    QCOMPARE(later.exitCode(), 0);
    QCOMPARE(next.state(), QProcess::Running);
}

void TestSecondStart::second_start_restores_nothing_into_the_first_ones_folder() {
    Program first(m_dir);
    start(first);
    QTRY_COMPARE_WITH_TIMEOUT(lock_holder(m_folder), first.processId(), 20000);
    // Removed while the first runs: putting it back is the first one's business, at its
    // next start, not that of a start that only hands over to it.
    QVERIFY(QFile::remove(m_folder + "/copyrt.rtf"));

    Program second(m_dir);
    start(second);
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    // The second start sees the same folder but must not put the removed file back.
    QVERIFY(!QFile::exists(m_folder + "/copyrt.rtf"));
    QCOMPARE(first.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestSecondStart)
#include "tst_second_start.moc"
