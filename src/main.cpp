/*
 * Entry point. It parses the command line before any application object exists. It then either
 * runs desk setup without a GUI, finishes at once, or starts the GUI program with Qt seeing only
 * the arguments built here.
 */
#include "platform/DisplayPlatform.h"
#include "platform/FontConfigWarmup.h"
#include "platform/QtArguments.h"
#include "shell/CommandLine.h"
#include "desk/DeskSetup.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Read before the application object exists: help, version and errors need no display.
    const QStringList arguments = shell::arguments_of(argc, argv);
    const shell::CommandLine command = shell::parse_command_line(arguments);
    if (!command.desk_setup.isEmpty()) {
        // A QCoreApplication is enough here, so desk setup needs no display.
        QCoreApplication app(argc, argv);
        return desk::set_up_desk(command.desk_setup);
    }
    if (!command.run)
        return shell::finish(command);
    // Qt gets the program name and, when one is given, the program folder. The user's other
    // options never reach it.
    QStringList for_app{arguments.constFirst()};
    if (!command.program_folder.isEmpty())
        for_app << QStringLiteral("--program-folder") << command.program_folder;
    platform::QtArguments qt(
        for_app, platform::preferred_qt_platform(QProcessEnvironment::systemEnvironment()));
    // Made before the application object and waited on only once that object exists.
    platform::FontConfigWarmup fonts;
    QApplication app(qt.argc(), qt.argv());
    fonts.wait();
    return shell::run_program(app, command.import_file, command.desk);
}
