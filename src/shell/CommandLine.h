#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

// What the command line asks for, read before any window or display connection exists.
struct CommandLine {
    // Help and version end the program at once, as do errors; otherwise it runs.
    bool run = true;
    int exit_code = 0;
    QString output;              // for standard output
    QString error;               // one line for standard error
    QString program_folder;      // empty when not given
    QString desk_setup;          // the desk to set up instead of running; empty when not asked
    std::optional<QString> desk; // --desk: this start's desk, "none" for none
    QString import_file;         // a group archive to import, absolute; empty when not given
};

// `arguments` starts with the program's name, as argv does.
CommandLine parse_command_line(const QStringList& arguments);

// Why a folder cannot serve as the program folder, as one line; empty when it can.
QString program_folder_problem(const QString& folder);

// Prints what an ending command line has to say; returns its exit status.
int finish(const CommandLine& command);

// argv as text, in the locale's encoding of file names.
QStringList arguments_of(int argc, char** argv);

} // namespace shell
