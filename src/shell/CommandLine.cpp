/*
 * Turns the program's arguments into a CommandLine before any application object exists. Help and
 * version give output and stop, and errors give one line prefixed with the program's name and exit
 * status 2. --desk-setup also stops, after recording its connection string. Otherwise the desk, an
 * optional group archive and a checked program folder are filled in for the run. finish prints
 * what a stopping command line carries, and arguments_of supplies the argument list.
 */
#include "shell/CommandLine.h"

#include "shell/ProgramVersion.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace shell {

namespace {

const QString program_name = QStringLiteral("brevik");

// Stops with status 2, for example "brevik: unexpected argument \"x\"".
CommandLine failed(const QString& message) {
    CommandLine c;
    c.run = false;
    c.exit_code = 2;
    c.error = program_name + QStringLiteral(": ") + message;
    return c;
}

// Stops with the default status 0 and text for standard output.
CommandLine finished_with(const QString& output) {
    CommandLine c;
    c.run = false;
    c.output = output;
    return c;
}

// The parser names the program only when an application object exists; this runs before one.
QString help_text(const QCommandLineParser& parser) {
    // section('\n', 1) drops the parser's own first line, its usage line, and keeps everything
    // from the second line on.
    return QStringLiteral("Usage: ") + program_name +
           QStringLiteral(" [options] [FILE.brevikgroup]\n") + parser.helpText().section('\n', 1);
}

} // namespace

QString program_folder_problem(const QString& folder) {
    const QFileInfo info(folder);
    // An empty name fails here rather than falling through to resolve as the current directory.
    if (folder.isEmpty() || !info.isDir())
        return QStringLiteral("the program folder \"%1\" does not exist").arg(folder);
    // Permission bits do not tell (root, read-only mounts, ACLs): only a real write does.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".brevik-write-test-XXXXXX")));
    // The probe file is removed again when it goes out of scope, so a passing check leaves nothing
    // in the folder.
    if (!probe.open())
        return QStringLiteral("the program folder \"%1\" cannot be written").arg(folder);
    return {};
}

CommandLine parse_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Brevik drills traders' key combinations and market judgement."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    const QCommandLineOption folder(
        QStringLiteral("program-folder"),
        QStringLiteral("Work in DIR instead of the user's own Brevik folder."),
        QStringLiteral("DIR"));
    const QCommandLineOption desk_setup(
        QStringLiteral("desk-setup"),
        QStringLiteral("Make or bring up to date the desk's tables and rights on the PostgreSQL "
                       "server that the libpq connection string CONNINFO names, then exit. Run "
                       "it as the desk database's owner."),
        QStringLiteral("CONNINFO"));
    const QCommandLineOption desk(
        QStringLiteral("desk"),
        QStringLiteral("Send this start's runs to the desk that the libpq connection string "
                       "CONNINFO names, over the one set in Options > Desk and BREVIK_DESK; "
                       "\"none\" for no desk."),
        QStringLiteral("CONNINFO"));
    parser.addOptions({help, version, folder, desk_setup, desk});
    // parse, unlike process, returns false on an unknown option instead of exiting, so the error
    // goes through failed.
    if (!parser.parse(arguments))
        return failed(parser.errorText());
    // Help and version are checked before the positional arguments, so "--help extra" still prints
    // the help.
    if (parser.isSet(help))
        return finished_with(help_text(parser));
    if (parser.isSet(version))
        return finished_with(QStringLiteral("Brevik ") + program_version() + '\n');
    const QStringList files = parser.positionalArguments();
    // Only a single positional argument ending in .brevikgroup, in any case, counts as an archive;
    // with two files, the first is reported as unexpected.
    const bool archive =
        files.size() == 1 &&
        files.constFirst().endsWith(QStringLiteral(".brevikgroup"), Qt::CaseInsensitive);
    if (!files.isEmpty() && !archive)
        return failed(QStringLiteral("unexpected argument \"%1\"").arg(files.constFirst()));
    CommandLine c;
    // Checked before --desk, the archive and the folder, so those are neither checked nor kept
    // when setting up a desk.
    if (parser.isSet(desk_setup)) {
        // Trimmed, so a connection string of only spaces counts as missing.
        c.desk_setup = parser.value(desk_setup).trimmed();
        if (c.desk_setup.isEmpty())
            return failed(QStringLiteral("--desk-setup needs a connection string"));
        c.run = false;
        return c;
    }
    if (parser.isSet(desk))
        c.desk = parser.value(desk);
    if (archive) {
        if (!QFileInfo(files.constFirst()).isFile())
            return failed(
                QStringLiteral("the group archive \"%1\" does not exist").arg(files.constFirst()));
        c.import_file = QFileInfo(files.constFirst()).absoluteFilePath();
    }
    if (parser.isSet(folder)) {
        c.program_folder = parser.value(folder);
        // The folder is checked as given, with relative paths taken from the current directory,
        // and only then stored absolute.
        if (const QString problem = program_folder_problem(c.program_folder); !problem.isEmpty())
            return failed(problem);
        c.program_folder = QDir(c.program_folder).absolutePath();
    }
    return c;
}

int finish(const CommandLine& command) {
    if (!command.output.isEmpty())
        std::fputs(qPrintable(command.output), stdout);
    if (!command.error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(command.error));
    return command.exit_code;
}

// Keeps argv[0], as parse_command_line expects the program's name first.
QStringList arguments_of(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

} // namespace shell
