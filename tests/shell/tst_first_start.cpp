// The program's start in processes of its own, run by this test's program in a child
// mode: two first starts at the same moment, and a program folder that cannot be written.
// Message boxes are answered by the script and printed when the start ends.

#include "platform/Dialogs.h"
#include "platform/FileFaults.h"
#include "platform/FileOps.h"
#include "shell/Startup.h"
#include "support/FileTree.h"
#include "support/ProcessState.h"
#include "support/ReadOnlyFolder.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

using namespace test_support;
using platform::FileFaults;

namespace {

// The child side: starts as the program does; the fault seam stops it at its n-th file
// copy (0: never), as a slow start would be caught in the middle of its work.
int child_start(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::Dialogs::set_scripted(true);
    if (const int nth = QByteArray(argv[2]).toInt(); nth > 0)
        FileFaults::arm(nth, FileFaults::Effect::Stop, platform::FileOp::Copy);
    const int code = shell::run_program(app);
    for (const auto& shown : platform::Dialogs::shown_of("message"))
        std::printf("message: %s\n", qPrintable(shown.text));
    return code;
}

class Start : public QProcess {
public:
    Start(const QTemporaryDir& dir, int stop_at_copy, const QString& program_folder = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_DATA_HOME", dir.filePath("home/share"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("BREVIK_PROGRAM_FOLDER");
        if (!program_folder.isEmpty())
            env.insert("BREVIK_PROGRAM_FOLDER", program_folder);
        setProcessEnvironment(env);
        setWorkingDirectory(dir.path());
        start(QCoreApplication::applicationFilePath(), {"--start", QString::number(stop_at_copy)});
    }
    ~Start() override {
        if (state() != NotRunning) {
            ::kill(pid_t(processId()), SIGCONT);
            kill();
            waitForFinished();
        }
    }
};

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void second_first_start_waits_and_defers();
    void read_only_program_folder_is_told();
    void program_folder_named_in_the_environment_is_made();
};

void TestFirstStart::second_first_start_waits_and_defers() {
    QTemporaryDir dir;
    const QString user = dir.filePath("home/share/brevik");
    Start first(dir, 3);
    QTRY_VERIFY_WITH_TIMEOUT(is_stopped(first), 20000); // in the middle of making the folder
    QVERIFY(!QFileInfo::exists(user));

    Start second(dir, 0);
    QTRY_VERIFY_WITH_TIMEOUT(waits_for_a_lock(second), 20000);
    // The process may wait already while QProcess has not yet heard that it started.
    QVERIFY(second.waitForStarted(20000));
    QCOMPARE(second.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);

    // The second found the folder made and held, and handed over to the first.
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(lock_holder(user), first.processId());
    const QString shipped = qEnvironmentVariable("BREVIK_SHIPPED");
    for (const char* file : {"General/hotdrill.kbt", "Blank/hotdrill.kbt", "welcome.rtf"})
        QCOMPARE(file_content(user + '/' + file), file_content(shipped + '/' + file));
    QCOMPARE(QDir(dir.filePath("home/share"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"brevik"});
}

void TestFirstStart::read_only_program_folder_is_told() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("program");
    QVERIFY(platform::copy_folder(qEnvironmentVariable("BREVIK_SHIPPED"), folder));
    ReadOnlyFolder read_only(folder);
    if (!read_only.why_not().isEmpty())
        QSKIP(qPrintable("no read-only folder to be had: " + read_only.why_not()));
    Start start(dir, 0, folder);
    QVERIFY(start.waitForFinished(30000));
    QCOMPARE(start.exitCode(), 2);
    QCOMPARE(QString::fromLocal8Bit(start.readAllStandardOutput()),
             "message: Brevik cannot start: the program folder \"" + folder +
                 "/\" cannot be written.\nStart it with a folder it can write: --program-folder "
                 "DIR, or the environment variable BREVIK_PROGRAM_FOLDER.\n");
}

void TestFirstStart::program_folder_named_in_the_environment_is_made() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("new/program");
    Start start(dir, 0, folder);
    QTRY_VERIFY_WITH_TIMEOUT(lock_holder(folder) != 0, 20000);
    QCOMPARE(start.state(), QProcess::Running);
    QCOMPARE(lock_holder(folder), start.processId());
    // Made whole, as a first start makes the user folder: the notices that a restore of
    // missing files leaves out are there, and nothing was said about missing files.
    const QString shipped = qEnvironmentVariable("BREVIK_SHIPPED");
    for (const char* file : {"General/hotdrill.kbt", "welcome.rtf", "Blank/describe.txt"})
        QCOMPARE(file_content(folder + '/' + file), file_content(shipped + '/' + file));
    QCOMPARE(QDir(dir.filePath("new")).entryList(QDir::AllEntries | QDir::Hidden |
                                                  QDir::NoDotAndDotDot),
             QStringList{"program"});
}

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--start")
        return child_start(argc, argv);
    QCoreApplication app(argc, argv);
    TestFirstStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_first_start.moc"
