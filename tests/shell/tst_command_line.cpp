// The command line is read before the application object exists, so these run without one
// where they can; the real program is started to show that no display is touched.

#include "shell/CommandLine.h"
#include "shell/ProgramVersion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replaces every "$DIR" in a data-row string with the test's temporary folder, so rows can name
// paths that exist only at run time; for example, "$DIR/none" with folder /tmp/x becomes
// /tmp/x/none. The string is taken by value because QString::replace changes it in place.
QString expanded(QString text, const QString& folder) {
    return text.replace(QLatin1String("$DIR"), folder);
}

} // namespace

// Each case calls parse_command_line directly with an argument list whose first entry stands for
// the program name. Only program_ends_before_any_display starts the real program.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reading_data();
    void desk_option();
    void reading();
    void relative_folder_made_absolute();
    void group_archive_argument_data();
    void group_archive_argument();
    void program_ends_before_any_display_data();
    void program_ends_before_any_display();

private:
    // One folder is shared by every test function and is never emptied between them. The check in
    // reading that only "file" is present therefore depends on reading being declared, and so run,
    // before relative_folder_made_absolute and group_archive_argument add "groups" and the
    // archives.
    QTemporaryDir m_dir;
};

// Runs before every test function and data row; a folder that could not be made fails the test
// here, before any path built from it is used.
void TestCommandLine::init() {
    QVERIFY(m_dir.isValid());
}

// "output" is a piece that must appear in the parsed output, not the whole text. "error" and
// "folder" must match exactly after $DIR is expanded, and an empty "folder" means no program
// folder was set.
void TestCommandLine::reading_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("folder");

    const QString version_line = "Brevik " + shell::program_version() + "\n";
    QTest::newRow("nothing") << QStringList{} << true << 0 << ""
                             << ""
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << false << 0 << "Usage: brevik [options]"
                          << ""
                          << "";
    QTest::newRow("short help") << QStringList{"-h"} << false << 0 << "--program-folder <DIR>"
                                << ""
                                << "";
    QTest::newRow("version") << QStringList{"--version"} << false << 0 << version_line << ""
                             << "";
    // The folder does not exist, yet the row expects exit code 0 and no error: --help ends the
    // reading without the folder being checked.
    QTest::newRow("help wins over a bad folder")
        << QStringList{"--program-folder", "$DIR/none", "--help"} << false << 0 << "Usage:"
        << ""
        << "";
    QTest::newRow("folder") << QStringList{"--program-folder", "$DIR"} << true << 0 << ""
                            << ""
                            << "$DIR";
    QTest::newRow("folder with =") << QStringList{"--program-folder=$DIR"} << true << 0 << ""
                                   << ""
                                   << "$DIR";
    // Errors carry no trailing newline here; the newline is added when the program prints them, as
    // program_ends_before_any_display expects.
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << false << 2 << ""
                                    << "brevik: Unknown option 'frobnicate'."
                                    << "";
    QTest::newRow("folder without value") << QStringList{"--program-folder"} << false << 2 << ""
                                          << "brevik: Missing value after '--program-folder'."
                                          << "";
    QTest::newRow("desk set-up without value")
        << QStringList{"--desk-setup"} << false << 2 << ""
        << "brevik: Missing value after '--desk-setup'." << "";
    QTest::newRow("desk set-up with blanks only")
        << QStringList{"--desk-setup", "  "} << false << 2 << ""
        << "brevik: --desk-setup needs a connection string" << "";
    // A plain positional argument is refused; group_archive_argument shows that only a group
    // archive is taken as a positional argument.
    QTest::newRow("stray argument") << QStringList{"file.kbt"} << false << 2 << ""
                                    << "brevik: unexpected argument \"file.kbt\""
                                    << "";
    QTest::newRow("missing folder")
        << QStringList{"--program-folder", "$DIR/none"} << false << 2 << ""
        << "brevik: the program folder \"$DIR/none\" does not exist"
        << "";
    // The plain file made in reading gives the same "does not exist" message as a missing path, so
    // a file is not accepted as a folder.
    QTest::newRow("file, not folder")
        << QStringList{"--program-folder", "$DIR/file"} << false << 2 << ""
        << "brevik: the program folder \"$DIR/file\" does not exist"
        << "";
    // Nobody, root included, may create files in /proc: a folder that cannot be written
    // whoever runs the tests.
    QTest::newRow("read-only folder")
        << QStringList{"--program-folder", "/proc"} << false << 2 << ""
        << "brevik: the program folder \"/proc\" cannot be written"
        << "";
}

void TestCommandLine::reading() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, runs);
    QFETCH(int, exit_code);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFETCH(QString, folder);
    // Made anew for each row so the "file, not folder" row has a regular file to point at. Opening
    // with WriteOnly truncates, so repeated rows leave one empty file.
    QFile file(m_dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList args{"brevik"};
    for (const QString& a : arguments)
        args << expanded(a, m_dir.path());

    const shell::CommandLine c = shell::parse_command_line(args);

    QCOMPARE(c.run, runs);
    QCOMPARE(c.exit_code, exit_code);
    // The output must contain the expected text, and the next check makes an empty expectation
    // mean that the output is empty too.
    QVERIFY2(c.output.contains(output), qPrintable(c.output));
    QCOMPARE(c.output.isEmpty(), output.isEmpty());
    QCOMPARE(c.error, expanded(error, m_dir.path()));
    QVERIFY(!c.error.contains('\n'));
    // Checking the folder for writing must not leave a probe file behind, so after parsing, the
    // folder still holds only "file".
    QCOMPARE(c.program_folder, expanded(folder, m_dir.path()));
    // The write test leaves nothing behind in the user's folder.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"file"});
}

// With no --desk the value is nullopt. A given value is kept word for word, spaces included, and
// "--desk=none" gives the string "none" rather than nullopt.
void TestCommandLine::desk_option() {
    QCOMPARE(shell::parse_command_line({"brevik"}).desk, std::nullopt);
    const shell::CommandLine given =
        shell::parse_command_line({"brevik", "--desk", "host=desk user=alice"});
    QVERIFY(given.run);
    QCOMPARE(given.desk, std::optional<QString>("host=desk user=alice"));
    QCOMPARE(shell::parse_command_line({"brevik", "--desk=none"}).desk,
             std::optional<QString>("none"));
}

void TestCommandLine::relative_folder_made_absolute() {
    const QString before = QDir::currentPath();
    QVERIFY(QDir(m_dir.path()).mkdir("groups"));
    // The relative name "groups" is resolved against the current folder, so that folder is moved
    // into the temporary one.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const shell::CommandLine c =
        shell::parse_command_line({"brevik", "--program-folder", "groups"});
    // Restored before any check, so a failed QVERIFY does not leave the process working in the
    // temporary folder.
    QDir::setCurrent(before);
    QVERIFY(c.run);
    // The result is the absolute path of the folder made above, not the name as typed.
    QCOMPARE(c.program_folder, QDir(m_dir.path()).filePath("groups"));
}

// A relative archive name becomes an absolute path under the current folder, and a suffix in
// capitals is still taken. A missing archive is named as typed. With two archives, the error names
// the first one.
void TestCommandLine::group_archive_argument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("import");
    QTest::newRow("archive") << QStringList{"Desk.brevikgroup"} << ""
                             << "$DIR/Desk.brevikgroup";
    QTest::newRow("suffix in capitals")
        << QStringList{"$DIR/Old.BREVIKGROUP", "--program-folder", "$DIR"} << ""
        << "$DIR/Old.BREVIKGROUP";
    QTest::newRow("missing archive") << QStringList{"Gone.brevikgroup"}
                                     << "brevik: the group archive \"Gone.brevikgroup\" does "
                                        "not exist"
                                     << "";
    QTest::newRow("two archives") << QStringList{"Desk.brevikgroup", "Old.BREVIKGROUP"}
                                  << "brevik: unexpected argument \"Desk.brevikgroup\""
                                  << "";
}

void TestCommandLine::group_archive_argument() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, import);
    // Both archives are created empty for every row; each QFile closes its file when it goes out
    // of scope at the end of the loop body.
    for (const char* name : {"Desk.brevikgroup", "Old.BREVIKGROUP"}) {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QStringList args{"brevik"};
    for (const QString& a : arguments)
        args << expanded(a, m_dir.path());
    const shell::CommandLine c = shell::parse_command_line(args);
    // Restored before the checks, for the same reason as in relative_folder_made_absolute.
    QDir::setCurrent(before);
    // A row with no error must run; any error must stop the run and leave import_file empty.
    QCOMPARE(c.run, error.isEmpty());
    QCOMPARE(c.error, error);
    QCOMPARE(c.import_file, expanded(import, m_dir.path()));
}

// Expected stdout and stderr are compared whole, so the error rows include the newline the program
// adds when printing.
void TestCommandLine::program_ends_before_any_display_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << "Brevik " + shell::program_version() + "\n"
                             << "";
    QTest::newRow("unknown option") << QStringList{"-x"} << 2 << ""
                                    << "brevik: Unknown option 'x'.\n";
    QTest::newRow("missing folder")
        << QStringList{"--program-folder", "/nonexistent/brevik"} << 2 << ""
        << "brevik: the program folder \"/nonexistent/brevik\" does "
           "not exist\n";
}

// The X11 platform with no display aborts the program the moment an application object is
// made, so a clean exit here shows that none was made.
void TestCommandLine::program_ends_before_any_display() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exit_code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The X11 platform is forced and both display variables are removed, so making an application
    // object would abort the process instead of opening a window.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    // BREVIK_PROGRAM is a macro that names the program under test.
    p.start(QStringLiteral(BREVIK_PROGRAM), arguments);
    QVERIFY(p.waitForFinished(20000));
    // NormalExit separates an abort, which would mean an application object was made, from a plain
    // exit with the expected code.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exit_code);
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), out);
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), err);
}

// Makes only a QCoreApplication, so the parsing tests run without any display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
